#include "app/status/StatusFields.h"

#include <QResizeEvent>
#include <QStatusBar>

namespace zenkora {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);
}

void ElidedLabel::SetFullText(const QString& text) {
  full_ = text;
  Fit();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

QSize ElidedLabel::minimumSizeHint() const { return QSize(0, QLabel::minimumSizeHint().height()); }

void ElidedLabel::Fit() {
  const int room = std::max(0, contentsRect().width() - 2 * margin());
  setText(fontMetrics().elidedText(full_, Qt::ElideRight, room));
  setToolTip(Elided() ? full_ : QString());
}

StatusFields::StatusFields(QStatusBar& bar)
    : QObject(&bar),
      message_(new ElidedLabel(&bar)),
      selection_(new ElidedLabel(&bar)),
      progress_(new StatusBarProgress(bar)),
      zoom_(new QLabel(&bar)) {
  // The message and the selection share the room the progress and the
  // zoom leave; the zoom at the far right.
  bar.addWidget(message_, 1);
  bar.addWidget(selection_, 1);
  bar.addPermanentWidget(zoom_);
  zoom_->setToolTip(QString::fromUtf8("シートの表示倍率 (Ctrl++ で拡大、Ctrl+- で縮小、Ctrl+0 で実寸)"));
  expiry_.setSingleShot(true);
  connect(&expiry_, &QTimer::timeout, this, [this] { ClearMessage(); });
  ShowZoom(100);
  Refresh();
}

void StatusFields::ShowMessage(const QString& text, int milliseconds) {
  notice_ = text;
  if (milliseconds > 0)
    expiry_.start(milliseconds);
  else
    expiry_.stop();
  Refresh();
}

void StatusFields::ClearMessage() {
  expiry_.stop();
  notice_.clear();
  Refresh();
}

void StatusFields::ShowTip(const QString& tip) {
  tip_ = tip;
  Refresh();
}

void StatusFields::ShowSelection(const QString& text) {
  selection_->SetFullText(text);
  selection_->setVisible(!text.isEmpty());
}

void StatusFields::ShowZoom(int percent) { zoom_->setText(QStringLiteral("%1 %").arg(percent)); }

void StatusFields::Refresh() {
  const QString& shown = tip_.isEmpty() ? notice_ : tip_;
  message_->SetFullText(shown);
  message_->setVisible(!shown.isEmpty());
}

}  // namespace zenkora
