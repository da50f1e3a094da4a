/*
 * Converts a 64-bit offset to and from the int value of a scroll bar. Each change of the offset
 * passes through SetOffset, which clamps it, and the bar's figures are derived from the lengths on
 * every call rather than stored.
 */
#include "app/sheet/ScrollAxis.h"

#include <algorithm>

namespace zenkora {

void ScrollAxis::SetLengths(std::int64_t content, std::int64_t view) {
  content_ = std::max<std::int64_t>(content, 0);
  view_ = std::max<std::int64_t>(view, 0);
  SetOffset(offset_);
}

void ScrollAxis::SetOffset(std::int64_t offset) {
  offset_ = std::clamp<std::int64_t>(offset, 0, MaxOffset());
}

void ScrollAxis::Reveal(std::int64_t from, std::int64_t to) {
  if (to - from > view_ || from < offset_)
    SetOffset(from);
  else if (to > offset_ + view_)
    SetOffset(to - view_);
}

void ScrollAxis::Center(std::int64_t from, std::int64_t to) {
  // A view of 100 and the span 200..220 give 200 - 40 = 160.
  SetOffset(from - (view_ - (to - from)) / 2);
}

std::int64_t ScrollAxis::Unit() const {
  // Rounded up to keep the bar within kMaxBar: a MaxOffset of kMaxBar + 1 needs steps of 2.
  return std::max<std::int64_t>(1, (MaxOffset() + kMaxBar - 1) / kMaxBar);
}

int ScrollAxis::BarMaximum() const {
  const std::int64_t unit = Unit();
  return static_cast<int>((MaxOffset() + unit - 1) / unit);
}

int ScrollAxis::BarValue() const {
  // The end is shown at the bar's end, though it may lie inside a step.
  if (offset_ == MaxOffset()) return BarMaximum();
  return static_cast<int>(offset_ / Unit());
}

int ScrollAxis::BarPage() const {
  return static_cast<int>(std::max<std::int64_t>(1, view_ / Unit()));
}

void ScrollAxis::SetBarValue(int value) {
  if (value >= BarMaximum())
    SetOffset(MaxOffset());
  else
    SetOffset(std::int64_t{std::max(value, 0)} * Unit());
}

}  // namespace zenkora
