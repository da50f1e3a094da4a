#include "app/status/WindowCaption.h"

#include <QWidget>

#include "platform/Grouped.h"

namespace zenkora {
namespace {

// Found of total, with the share found: "1,234 / 111,712 (1.1%)".
QString OfTotal(const RunStatus& s) {
  QString text = Grouped(s.found);
  if (s.total) {
    text += " / " + Grouped(*s.total);
    if (*s.total > 0) {
      const double share = 100.0 * s.found / static_cast<double>(*s.total);
      text += share > 0 && share < 0.1 ? QStringLiteral(" (0.1% 未満)")
                                       : QString(" (%1%)").arg(share, 0, 'f', 1);
    }
  } else if (s.counting) {
    text += QString::fromUtf8(" / 総数を計算中");
  }
  return text;
}

// What a run that ended on an error says: which error, the error box says
// the rest.
QString FailedWord(const RunStatus& s) {
  return s.printError ? QString::fromUtf8("印刷エラー") : QString::fromUtf8("エラーで中断");
}

// A run of random paths: its draws, of how many paths they came from, and
// the seed that repeats them. A share found would mislead, draws may repeat.
QString SampleText(const RunStatus& s) {
  const QString draws = QString::fromUtf8("抽選 %1 本").arg(Grouped(s.found));
  const QString seed = QString::fromUtf8("シード %1").arg(static_cast<qulonglong>(*s.seed));
  const QString from = s.total ? QString::fromUtf8(" (全 %1 本から)").arg(Grouped(*s.total)) : QString();
  switch (s.phase) {
    case RunStatus::Phase::Running:
      return QString::fromUtf8("実行中 %1 秒 · %2 · %3 · Esc で中止")
                        .arg(s.seconds)
                        .arg(draws + from, seed);
    case RunStatus::Phase::Stopped:
      return QString::fromUtf8("中止 · %1 · %2").arg(draws + from, seed);
    case RunStatus::Phase::Failed:
      return QString::fromUtf8("%1 · %2 · %3").arg(FailedWord(s), draws + from, seed);
    default:
      return QString::fromUtf8("完了 · %1 · %2").arg(draws + from, seed);
  }
}

}  // namespace

QString CaptionText(const RunStatus& s) {
  const QString lead = QString::fromUtf8("   —   ");
  if (s.seed && s.phase != RunStatus::Phase::Counted && s.phase != RunStatus::Phase::Counting)
    return lead + SampleText(s);
  switch (s.phase) {
    case RunStatus::Phase::Running:
      return lead + QString::fromUtf8("実行中 %1 秒 · %2 %3 回 · 解 %4 · Esc で中止")
                        .arg(s.seconds)
                        .arg(s.stepName)
                        .arg(Grouped(s.steps))
                        .arg(OfTotal(s));
    case RunStatus::Phase::Stopped:
      return lead + QString::fromUtf8("中止 · 解 %1").arg(OfTotal(s));
    case RunStatus::Phase::Failed:
      return lead + QString::fromUtf8("%1 · 解 %2").arg(FailedWord(s), OfTotal(s));
    case RunStatus::Phase::Complete:
      return lead + QString::fromUtf8("完了 · 解 %1").arg(Grouped(s.found));
    case RunStatus::Phase::Counting:
      return lead + QString::fromUtf8("%1 × %2 の経路を数えています · Esc で中止")
                        .arg(s.rows)
                        .arg(s.columns);
    case RunStatus::Phase::Counted:
      return lead + QString::fromUtf8("%1 × %2 の経路: %3")
                        .arg(s.rows)
                        .arg(s.columns)
                        .arg(s.total ? Grouped(*s.total) : QString("?"));
  }
  return QString();
}

WindowCaption::WindowCaption(QWidget& window)
    : QObject(&window), window_(window), stored_(window.windowTitle()) {}

void WindowCaption::Show(const RunStatus& status) {
  shown_ = status;
  Refresh();
}

void WindowCaption::Clear() {
  shown_.reset();
  Refresh();
}

void WindowCaption::Refresh() {
  window_.setWindowTitle(shown_ ? stored_ + CaptionText(*shown_) : stored_);
}

bool PickUpTotal(GridTotals& totals, RunStatus& status) {
  const std::optional<GridTotals::Total> arrived = totals.Arrived();
  if (!arrived || !status.counting || status.rows != arrived->rows ||
      status.columns != arrived->columns)
    return false;
  status.total = arrived->total;
  status.counting = false;
  return true;
}

}  // namespace zenkora
