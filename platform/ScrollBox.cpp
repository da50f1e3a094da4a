/*
 * Sizes a client widget to just reach the far edges of its unhidden children, which sets the
 * scroll range: an event filter on the client and its child widgets has FitRange measure them
 * afresh after each change.
 */
#include "platform/ScrollBox.h"

#include <QChildEvent>

#include <algorithm>

namespace zenkora {

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent), client_(new QWidget) {
  setWidgetResizable(false);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setBackgroundRole(QPalette::Window);
  client_->setBackgroundRole(QPalette::Window);
  client_->resize(0, 0);
  client_->installEventFilter(this);
  setWidget(client_);
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_) {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      // A child's own moves, resizes, shows and hides go to the child, not to the client, so it
      // needs the filter too.
      if (child->isWidgetType()) child->installEventFilter(this);
      FitRange();
    } else if (event->type() == QEvent::ChildRemoved) {
      FitRange();
    }
    // The scroll area watches the client's size itself.
    return QScrollArea::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      FitRange();
      break;
    default:
      break;
  }
  return QScrollArea::eventFilter(watched, event);
}

void TScrollBox::FitRange() {
  // Starting from 0, children at x 10 and 40, 50 and 30 wide, give 70; with none the client
  // shrinks to nothing.
  int right = 0;
  int bottom = 0;
  for (QObject* o : client_->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // isHidden, unlike isVisible, still counts children while the box itself is not yet shown.
    if (!w || w->isHidden()) continue;
    right = std::max(right, w->x() + w->width());
    bottom = std::max(bottom, w->y() + w->height());
  }
  if (client_->size() != QSize(right, bottom)) client_->resize(right, bottom);
}

}  // namespace zenkora
