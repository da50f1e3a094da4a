// A plain QImage behind the canvas calls, small enough for Qt's raster
// engine to take whole: what the sheet's bitmap must look like.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPen>

#include <string>

#include "output/Graphics.h"
#include "platform/SheetBitmap.h"

namespace zenkora::fakes {

class ImageCanvas : public TCanvas {
 public:
  ImageCanvas(int width, int height) : image(width, height, QImage::Format_RGB32) {
    image.fill(QColor(Qt::white));
    painter.begin(&image);
  }
  void SetBrushColor(TColor c) override { brush = c; }
  void SetPenColor(TColor c) override { pen = c; }
  void SetPenWidth(int w) override { penWidth = w; }
  void FillRect(const TRect& r) override {
    if (r.Right > r.Left && r.Bottom > r.Top)
      painter.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), Colour(brush));
  }
  void MoveTo(int x, int y) override { at = QPoint(x, y); }
  void LineTo(int x, int y) override {
    painter.setPen(QPen(Colour(pen), penWidth));
    painter.drawLine(at, QPoint(x, y));
    at = QPoint(x, y);
  }
  static QColor Colour(TColor c) { return QColor::fromRgb(0xFF000000u | c); }

  QImage image;
  QPainter painter;
  TColor brush = clWhite, pen = clBlack;
  int penWidth = 1;
  QPoint at;
};

// Counts pixels where the sheet differs from the image, and names the first.
inline std::string Differences(const SheetBitmap& sheet, const QImage& expected, int dy = 0) {
  const QImage copy = sheet.Copy(QRect(0, dy, expected.width(), expected.height()));
  int count = 0;
  std::string first;
  for (int y = 0; y < expected.height(); ++y) {
    const auto* have = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
    const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
    for (int x = 0; x < expected.width(); ++x)
      if (have[x] != want[x] && count++ == 0)
        first = " first at " + std::to_string(x) + "," + std::to_string(y + dy);
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ" + first;
}

}  // namespace zenkora::fakes
