// The image control that shows the result sheet.
#pragma once

#include <QRect>
#include <QWidget>

#include <memory>

#include "output/Controls.h"
#include "platform/SheetBitmap.h"

namespace zenkora {

// Shows its SheetBitmap at the control's Width x Height. The bitmap is made
// on the first request for the canvas, at the size at that moment, and kept
// with its drawing; later size changes only change how much of it is shown.
// Where there is no bitmap the parent's background shows. Only what is
// exposed is painted, and drawing repaints only what it touched.
class TImageControl : public QWidget, public TImage {
 public:
  explicit TImageControl(QWidget* parent);
  ~TImageControl() override;

  int Width() const override { return width(); }
  int Height() const override { return height(); }
  void SetWidth(int width) override { resize(width, height()); }
  void SetHeight(int height) override { resize(width(), height); }
  // Throws Exception when the bitmap cannot be made at the size then.
  TCanvas& Canvas() override;

  // nullptr until the canvas is first asked for.
  const SheetBitmap* Bitmap() const { return bitmap_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  class Surface;
  // Notes a drawn area; it is repainted when events are next handled.
  void Touched(const QRect& area);

  std::unique_ptr<SheetBitmap> bitmap_;
  std::unique_ptr<Surface> surface_;
  QRect dirty_;
};

}  // namespace zenkora
