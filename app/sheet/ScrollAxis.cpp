#include "app/sheet/ScrollAxis.h"

#include <algorithm>

namespace zenkora {

void ScrollAxis::SetLengths(SheetCoord content, SheetCoord view) {
  content_ = std::max<SheetCoord>(content, 0);
  view_ = std::max<SheetCoord>(view, 0);
  SetOffset(offset_);
}

void ScrollAxis::SetOffset(SheetCoord offset) {
  offset_ = std::clamp<SheetCoord>(offset, 0, MaxOffset());
}

void ScrollAxis::Reveal(SheetCoord from, SheetCoord to) {
  if (to - from > view_ || from < offset_)
    SetOffset(from);
  else if (to > offset_ + view_)
    SetOffset(to - view_);
}

void ScrollAxis::Center(SheetCoord from, SheetCoord to) {
  SetOffset(from - (view_ - (to - from)) / 2);
}

SheetCoord ScrollAxis::Unit() const {
  return std::max<SheetCoord>(1, (MaxOffset() + kMaxBar - 1) / kMaxBar);
}

int ScrollAxis::BarMaximum() const {
  const SheetCoord unit = Unit();
  return static_cast<int>((MaxOffset() + unit - 1) / unit);
}

int ScrollAxis::BarValue() const {
  // The end is shown at the bar's end, though it may lie inside a step.
  if (offset_ == MaxOffset()) return BarMaximum();
  return static_cast<int>(offset_ / Unit());
}

int ScrollAxis::BarPage() const {
  return static_cast<int>(std::max<SheetCoord>(1, view_ / Unit()));
}

void ScrollAxis::SetBarValue(int value) {
  if (value >= BarMaximum())
    SetOffset(MaxOffset());
  else
    SetOffset(SheetCoord{std::max(value, 0)} * Unit());
}

}  // namespace zenkora
