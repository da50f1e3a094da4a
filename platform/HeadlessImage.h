// The sheet's image control as a run sees it, without a picture on screen:
// it keeps the shown size and makes its SheetBitmap on the first request
// for the canvas, at the size at that moment, never resizing it. The
// runner and the tests draw on it, and so does the window, whose view of
// the sheet is drawn apart from it (platform/widgets/ExtCtrls.h).
#pragma once

#include <cstdint>
#include <memory>

#include "output/Controls.h"
#include "platform/SheetBitmap.h"
#include "search/Config.h"

namespace zenkora {

class HeadlessImage : public TImage {
 public:
  int Width() const override { return width_; }
  std::int64_t Height() const override { return height_; }
  void SetWidth(int width) override { width_ = width; }
  void SetHeight(std::int64_t height) override { height_ = height; }
  TCanvas& Canvas() override;

  // nullptr until the canvas is first asked for.
  const SheetBitmap* Bitmap() const { return bitmap_.get(); }

 private:
  int width_ = SheetWidth;
  std::int64_t height_ = SheetHeight;
  std::unique_ptr<SheetBitmap> bitmap_;
};

}  // namespace zenkora
