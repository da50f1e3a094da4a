#include "app/PathCountCommand.h"

#include <chrono>

#include "platform/Grouped.h"
#include "platform/widgets/Dialogs.h"

namespace zenkora {

std::optional<PathCount> CountForWindow(RunWindow& window, int rows, int columns) {
  GridTotals& totals = window.Totals();
  WindowCaption& caption = window.Caption();
  RunStatus status;
  status.rows = rows;
  status.columns = columns;
  GridTotals::Total total = totals.Ask(rows, columns);
  if (total.counting) {
    // Shown before the wait, the caption takes no total for an earlier run
    // meanwhile: this count's is picked up here.
    RunLock lock = window.Lock();
    status.phase = RunStatus::Phase::Counting;
    caption.Show(status);
    // The status bar follows the count cell by cell, with 中止.
    const QString what = QString::fromUtf8("%1 × %2 の経路を数えています").arg(rows).arg(columns);
    const auto start = std::chrono::steady_clock::now();
    std::optional<GridTotals::Total> arrived;
    lock.WaitFor([&] {
      const std::optional<CountProgress> p = totals.Progress();
      window.Progress().ShowCells(
          what, p ? p->Cell : 0, p ? p->Cells : 0,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      return (arrived = totals.Arrived()) || lock.StopRequested();
    });
    window.Progress().Hide();
    if (!arrived) {
      // A stopped count is no count.
      totals.GiveUp();
      caption.Clear();
      return std::nullopt;
    }
    total = *arrived;
  }
  status.phase = RunStatus::Phase::Counted;
  status.total = total.total;
  caption.Show(status);
  if (total.total) return total.total;
  if (total.error) throw *total.error;
  throw Exception("The paths of the %1 x %2 grid could not be counted.", rows, columns);
}

void ShowPathCount(RunWindow& window, QWidget* parent, int rows, int columns) {
  const std::optional<PathCount> total = CountForWindow(window, rows, columns);
  if (!total) return;
  ShowMessage(parent, QString::fromUtf8("経路の数"),
              QString::fromUtf8("%1 × %2 のグリッドの経路の数: %3")
                  .arg(rows)
                  .arg(columns)
                  .arg(Grouped(*total)));
}

}  // namespace zenkora
