#include "app/PathCountCommand.h"

namespace zenkora {

std::optional<PathCount> CountForWindow(RunWindow& window, int rows, int columns) {
  GridTotals& totals = window.Totals();
  StatusCaption& caption = window.Caption();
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
    std::optional<GridTotals::Total> arrived;
    lock.WaitFor([&] { return (arrived = totals.Arrived()) || lock.StopRequested(); });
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

}  // namespace zenkora
