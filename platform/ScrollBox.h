// The scroll box on Qt Widgets.
#pragma once

#include <QScrollArea>

namespace zenkora {

// A box that scrolls over the controls placed in it. As with a form, their
// positions count from the box's top left corner at scroll position 0; the
// range reaches to the right and bottom edges of the furthest control, and
// what lies left of or above the corner is never shown.
class TScrollBox : public QScrollArea {
 public:
  explicit TScrollBox(QWidget* parent);
  // The parent for controls placed in the box.
  QWidget* Client() const { return client_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitRange();
  QWidget* client_;
};

}  // namespace zenkora
