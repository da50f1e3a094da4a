// One axis of the sheet's view: where the view lies on a sheet that may be
// billions of pixels long, as a 64-bit offset, and the scroll bar that
// stands for it. A scroll bar counts in int, so its steps are Unit() pixels
// each, as few as keep its range within kMaxBar; at its end it shows the
// very end of the sheet, and keys and the wheel still move by the pixel.
#pragma once

#include <cstdint>

namespace zenkora {

class ScrollAxis {
 public:
  static constexpr std::int64_t kMaxBar = std::int64_t{1} << 30;

  // The sheet's and the view's lengths in pixels; the offset stays where
  // it was as far as the new lengths allow.
  void SetLengths(std::int64_t content, std::int64_t view);
  std::int64_t Content() const { return content_; }
  std::int64_t View() const { return view_; }

  // The first pixel of the sheet in view, from 0 to MaxOffset().
  std::int64_t Offset() const { return offset_; }
  std::int64_t MaxOffset() const { return content_ > view_ ? content_ - view_ : 0; }
  // Moves the view, no further than the sheet's ends.
  void SetOffset(std::int64_t offset);
  void ScrollBy(std::int64_t delta) { SetOffset(offset_ + delta); }
  // Scrolls as little as brings pixels from..to - 1 into view; a span
  // longer than the view gets its start shown.
  void Reveal(std::int64_t from, std::int64_t to);
  // Puts the span from..to - 1 in the middle of the view.
  void Center(std::int64_t from, std::int64_t to);

  // The scroll bar: its range is 0..BarMaximum(), a page BarPage().
  std::int64_t Unit() const;
  int BarMaximum() const;
  int BarValue() const;
  int BarPage() const;
  void SetBarValue(int value);

 private:
  std::int64_t content_ = 0;
  std::int64_t view_ = 0;
  std::int64_t offset_ = 0;
};

}  // namespace zenkora
