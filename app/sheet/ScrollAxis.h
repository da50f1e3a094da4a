// One axis of the sheet's view: where the view lies on a sheet that may be
// billions of billions of pixels long, as an offset, and the scroll bar that
// stands for it. A scroll bar counts in int, so its steps are Unit() pixels
// each, as few as keep its range within kMaxBar; at its end it shows the
// very end of the sheet, and keys and the wheel still move by the pixel.
#pragma once

#include <cstdint>

#include "app/sheet/TileLayout.h"

namespace zenkora {

class ScrollAxis {
 public:
  static constexpr SheetCoord kMaxBar = SheetCoord{1} << 30;

  // The sheet's and the view's lengths in pixels; the offset stays where
  // it was as far as the new lengths allow.
  void SetLengths(SheetCoord content, SheetCoord view);
  SheetCoord Content() const { return content_; }
  SheetCoord View() const { return view_; }

  // The first pixel of the sheet in view, from 0 to MaxOffset().
  SheetCoord Offset() const { return offset_; }
  SheetCoord MaxOffset() const { return content_ > view_ ? content_ - view_ : 0; }
  // Moves the view, no further than the sheet's ends.
  void SetOffset(SheetCoord offset);
  void ScrollBy(SheetCoord delta) { SetOffset(offset_ + delta); }
  // Scrolls as little as brings pixels from..to - 1 into view; a span
  // longer than the view gets its start shown.
  void Reveal(SheetCoord from, SheetCoord to);
  // Puts the span from..to - 1 in the middle of the view.
  void Center(SheetCoord from, SheetCoord to);

  // The scroll bar: its range is 0..BarMaximum(), a page BarPage().
  SheetCoord Unit() const;
  int BarMaximum() const;
  int BarValue() const;
  int BarPage() const;
  void SetBarValue(int value);

 private:
  SheetCoord content_ = 0;
  SheetCoord view_ = 0;
  SheetCoord offset_ = 0;
};

}  // namespace zenkora
