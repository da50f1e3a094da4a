#include "app/status/StatusBarProgress.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

#include "platform/Grouped.h"
#include "platform/widgets/RunLock.h"

namespace zenkora {
namespace {

// The bar's steps: fine enough for a share of a share of a percent.
constexpr int kBarSteps = 10000;

QString Span(double seconds) {
  return QString::fromStdString(SpanText(seconds, {"%1 日", "%1 年", "%1 年以上"}));
}

// Sets a label's text in a place that only ever widens while a command
// goes on: a label of fixed size changes nothing around it, so the status
// bar is not laid out and drawn anew whole for each new figure, ten times a
// second, and its fields do not shift as the figures change.
void SetSteadyText(QLabel& label, const QString& text) {
  label.setText(text);
  const int width = label.sizeHint().width();
  if (label.minimumWidth() != label.maximumWidth() || width > label.minimumWidth())
    label.setFixedWidth(std::max(width, label.minimumWidth()));
}

}  // namespace

StatusBarProgress::StatusBarProgress(QStatusBar& bar)
    : QObject(&bar),
      what_(new QLabel(&bar)),
      bar_(new QProgressBar(&bar)),
      figures_(new QLabel(&bar)),
      stop_(new QToolButton(&bar)) {
  bar_->setRange(0, kBarSteps);
  bar_->setTextVisible(false);
  bar_->setFixedWidth(160);
  bar_->setMaximumHeight(std::max(10, bar.fontMetrics().height() - 2));
  stop_->setText(QString::fromUtf8("中止"));
  stop_->setToolTip(QString::fromUtf8("実行中のコマンドを止めます (Esc と同じ)"));
  stop_->setAccessibleName(QString::fromUtf8("中止"));
  // It does what Esc does: asks the command holding the window to stop.
  connect(stop_, &QToolButton::clicked, this, [] {
    if (RunLock* lock = RunLock::Current()) lock->RequestStop();
  });
  bar.addPermanentWidget(what_);
  bar.addPermanentWidget(bar_);
  bar.addPermanentWidget(figures_);
  bar.addPermanentWidget(stop_);
  Hide();
}

void StatusBarProgress::ShowRun(const RunStatus& s, const RunPace& pace,
                             std::optional<PathCount> whole) {
  const PathCount found = static_cast<PathCount>(std::max<std::int64_t>(0, s.found));
  const bool draws = s.seed.has_value();
  QString what = draws ? QString::fromUtf8("抽選 %1").arg(Grouped(found))
                       : QString::fromUtf8("解 %1").arg(Grouped(found));
  if (whole) what += " / " + Grouped(*whole);
  if (draws) what += QString::fromUtf8(" 本");
  if (!whole && s.counting) what += QString::fromUtf8(" · 総数を計算中");
  SetSteadyText(*what_, what);

  QStringList figures;
  if (whole && *whole > 0) {
    const double total = static_cast<double>(*whole);
    const double percent = pace.Percent(total).value_or(0);
    bar_->setValue(static_cast<int>(std::min(1.0, percent / 100) * kBarSteps));
    figures << QString::number(percent, 'f', 1) + "%";
    figures << QString::fromUtf8("%1 本/秒").arg(QLocale(QLocale::English).toString(pace.Rate(), 'f', 1));
  }
  figures << QString::fromUtf8("経過 %1").arg(Span(pace.Seconds()));
  if (whole && *whole > 0) {
    const std::optional<double> left = pace.SecondsLeft(static_cast<double>(*whole));
    figures << (left ? QString::fromUtf8("残り %1").arg(Span(*left)) : QString::fromUtf8("残り —"));
  }
  SetSteadyText(*figures_, figures.join(QString::fromUtf8(" · ")));
  Show(whole && *whole > 0);
}

void StatusBarProgress::ShowCells(const QString& what, int cell, int cells, double seconds) {
  SetSteadyText(*what_, QString::fromUtf8("%1 · セル %2 / %3").arg(what).arg(cell).arg(cells));
  bar_->setValue(cells > 0 ? static_cast<int>(static_cast<double>(cell) / cells * kBarSteps) : 0);
  SetSteadyText(*figures_, QString::fromUtf8("経過 %1").arg(Span(seconds)));
  Show(cells > 0);
}

void StatusBarProgress::ShowWork(const QString& what, const RunPace& pace, std::uint64_t whole) {
  what_->setText(what);
  const double total = static_cast<double>(whole);
  bar_->setValue(static_cast<int>(std::min(1.0, pace.Percent(total).value_or(0) / 100) * kBarSteps));
  const std::optional<double> left = pace.SecondsLeft(total);
  figures_->setText(QString::fromUtf8("経過 %1 · 残り %2")
                        .arg(Span(pace.Seconds()), left ? Span(*left) : QString::fromUtf8("—")));
  Show(whole > 0);
}

void StatusBarProgress::Show(bool withBar) {
  what_->show();
  bar_->setVisible(withBar);
  figures_->show();
  stop_->show();
}

void StatusBarProgress::Hide() {
  for (QWidget* w : {static_cast<QWidget*>(what_), static_cast<QWidget*>(bar_),
                     static_cast<QWidget*>(figures_), static_cast<QWidget*>(stop_)})
    w->hide();
  // The next command's figures start from their own widths.
  for (QLabel* label : {what_, figures_}) {
    label->setMinimumWidth(0);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
  }
}

bool StatusBarProgress::Shown() const { return !stop_->isHidden(); }

QString StatusBarProgress::Text() const {
  QString text = what_->text();
  if (!bar_->isHidden()) text += QString(" [%1%]").arg(bar_->value() * 100 / kBarSteps);
  return text + " " + figures_->text();
}

}  // namespace zenkora
