// The scroll box on Qt Widgets.
#pragma once

#include <QAbstractScrollArea>

namespace zenkora {

// A framed box with scroll bars around a viewport that the control derived
// from it paints and scrolls itself, so that what it scrolls over can be
// far larger than a widget may be (Qt's widgets end at 16,777,215 pixels).
// Where nothing is painted the window's background shows.
class TScrollBox : public QAbstractScrollArea {
 public:
  explicit TScrollBox(QWidget* parent);
};

}  // namespace zenkora
