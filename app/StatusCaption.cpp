/*
 * Keeps the window title as the stored text plus the last status, and fills in a total that
 * arrives late. AwaitTotal starts a timer that asks GridTotals every 200 ms until it is no longer
 * counting; Show and Clear stop it first.
 */
#include "app/StatusCaption.h"

#include <QTimer>
#include <QWidget>

namespace zenkora {

StatusCaption::StatusCaption(QWidget& window, GridTotals& totals)
    : QObject(&window), window_(window), totals_(totals), stored_(window.windowTitle()),
      poll_(new QTimer(this)) {
  poll_->setInterval(200);
  connect(poll_, &QTimer::timeout, this, [this] {
    if (shown_ && PickUpTotal(totals_, *shown_)) Refresh();
    if (!totals_.Counting()) poll_->stop();
  });
}

void StatusCaption::Show(const RunStatus& status) {
  poll_->stop();
  shown_ = status;
  Refresh();
}

void StatusCaption::Clear() {
  poll_->stop();
  shown_.reset();
  Refresh();
}

void StatusCaption::AwaitTotal() { poll_->start(); }

void StatusCaption::Refresh() {
  window_.setWindowTitle(shown_ ? stored_ + StatusText(*shown_) : stored_);
}

bool PickUpTotal(GridTotals& totals, RunStatus& status) {
  const std::optional<GridTotals::Total> arrived = totals.Arrived();
  // A total for another grid leaves the status untouched, still counting.
  if (!arrived || !status.counting || status.rows != arrived->rows ||
      status.columns != arrived->columns)
    return false;
  status.total = arrived->total;
  status.counting = false;
  return true;
}

}  // namespace zenkora
