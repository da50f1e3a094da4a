#include "app/totals/GridTotals.h"

#include <algorithm>

namespace zenkora {

void GridTotals::SetSource(TotalSource source) {
  source_ = std::move(source);
  known_.reset();
  beside_.Cancel();
}

GridTotals::Total GridTotals::Ask(int rows, int columns) {
  Total t;
  t.rows = rows;
  t.columns = columns;
  if (known_ && known_->rows == rows && known_->columns == columns) return *known_;
  if (!source_) return t;
  if (std::min(rows, columns) <= QuickCountSide) {
    CountWatch watch;
    try {
      t.total = source_(rows, columns, watch);
      known_ = t;
    } catch (...) {
      // No total; a run goes on without one, the count command says why.
      t.error = CurrentError(CountingWhat(rows, columns));
    }
    return t;
  }
  beside_.Start(source_, rows, columns);
  t.counting = true;
  return t;
}

std::optional<GridTotals::Total> GridTotals::Arrived() {
  const std::optional<TotalCount::Result> result = beside_.Take();
  if (!result) return std::nullopt;
  Total t;
  static_cast<TotalCount::Result&>(t) = *result;
  known_ = t;
  return t;
}

void GridTotals::Remember(int rows, int columns, PathCount total) {
  Total t;
  t.rows = rows;
  t.columns = columns;
  t.total = total;
  known_ = t;
}

}  // namespace zenkora
