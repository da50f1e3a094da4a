// The sheet's image control without a window, for the headless runner and
// the tests: it keeps the shown size and makes its SheetBitmap on the first
// request for the canvas, at the size at that moment, never resizing it.
#pragma once

#include <memory>

#include "output/Controls.h"
#include "platform/SheetBitmap.h"
#include "search/Config.h"

namespace zenkora {

class HeadlessImage : public TImage {
 public:
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int width) override { width_ = width; }
  void SetHeight(int height) override { height_ = height; }
  TCanvas& Canvas() override;

  // nullptr until the canvas is first asked for.
  const SheetBitmap* Bitmap() const { return bitmap_.get(); }

 private:
  int width_ = SheetWidth;
  int height_ = SheetHeight;
  std::unique_ptr<SheetBitmap> bitmap_;
};

}  // namespace zenkora
