/*
 * Puts off making the bitmap until something draws, so an undrawn sheet allocates none.
 */
#include "platform/HeadlessImage.h"

#include <algorithm>
#include <limits>

namespace zenkora {

TCanvas& HeadlessImage::Canvas() {
  if (!bitmap_) {
    constexpr std::int64_t kMost = std::numeric_limits<int>::max();
    // Capped before narrowing: a height of 3,000,000,000 becomes 2,147,483,647 instead of turning
    // negative.
    bitmap_ = std::make_unique<SheetBitmap>(width_, static_cast<int>(std::min(height_, kMost)));
  }
  return *bitmap_;
}

}  // namespace zenkora
