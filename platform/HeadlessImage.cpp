#include "platform/HeadlessImage.h"

namespace zenkora {

TCanvas& HeadlessImage::Canvas() {
  if (!bitmap_) bitmap_ = std::make_unique<SheetBitmap>(width_, height_);
  return *bitmap_;
}

}  // namespace zenkora
