#include "platform/ExtCtrls.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace zenkora {

// The canvas handed out: draws on the bitmap and notes the area drawn, a
// few comparisons a call, so that the widget repaints no more than that.
class TImageControl::Surface : public TCanvas {
 public:
  Surface(TImageControl& image, SheetBitmap& bitmap) : image_(image), bitmap_(bitmap) {}

  void SetBrushColor(TColor color) override { bitmap_.SetBrushColor(color); }
  void SetPenColor(TColor color) override { bitmap_.SetPenColor(color); }
  void SetPenWidth(int width) override { bitmap_.SetPenWidth(width); }

  void FillRect(const TRect& r) override {
    bitmap_.FillRect(r);
    image_.Touched(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
  }
  void MoveTo(int x, int y) override {
    bitmap_.MoveTo(x, y);
    x_ = x;
    y_ = y;
  }
  void LineTo(int x, int y) override {
    bitmap_.LineTo(x, y);
    const int reach = bitmap_.PenWidth() + 1;
    image_.Touched(QRect(QPoint(std::min(x, x_) - reach, std::min(y, y_) - reach),
                         QPoint(std::max(x, x_) + reach, std::max(y, y_) + reach)));
    x_ = x;
    y_ = y;
  }

 private:
  TImageControl& image_;
  SheetBitmap& bitmap_;
  int x_ = 0;
  int y_ = 0;
};

TImageControl::TImageControl(QWidget* parent) : QWidget(parent) {}

TImageControl::~TImageControl() = default;

void TImageControl::SetHeight(std::int64_t height) {
  tall_ = height > QWIDGETSIZE_MAX ? height : -1;
  resize(width(), static_cast<int>(std::clamp<std::int64_t>(height, 0, QWIDGETSIZE_MAX)));
}

TCanvas& TImageControl::Canvas() {
  if (!bitmap_) {
    bitmap_ = std::make_unique<SheetBitmap>(width(), height());
    surface_ = std::make_unique<Surface>(*this, *bitmap_);
  }
  return *surface_;
}

void TImageControl::Touched(const QRect& area) {
  if (area.isEmpty()) return;
  if (dirty_.isEmpty()) {
    // One repaint request per batch of drawing, handled with the next events.
    QMetaObject::invokeMethod(
        this,
        [this] {
          update(dirty_ & rect());
          dirty_ = QRect();
        },
        Qt::QueuedConnection);
  }
  dirty_ |= area;
}

void TImageControl::paintEvent(QPaintEvent* event) {
  if (!bitmap_) return;
  const QRect sheet(0, 0, bitmap_->Width(), bitmap_->Height());
  QPainter painter(this);
  for (const QRect& r : event->region()) {
    const QRect part = r & sheet;
    if (part.isEmpty()) continue;
    try {
      painter.drawImage(part.topLeft(), bitmap_->Copy(part));
    } catch (...) {
      // Nothing to show for this part; the next paint tries again.
    }
  }
}

}  // namespace zenkora
