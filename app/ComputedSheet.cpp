/*
 * Decides whether a grid's paths are shown as a computed sheet instead of being searched, and
 * switches the window over if so. The refusals come before the first change, so a false result
 * leaves the last run, the boxes and the caption as they were. After them the store is emptied,
 * the total is shown and the view moves to the new paths.
 */
#include "app/ComputedSheet.h"

#include <QGuiApplication>

#include <algorithm>

#include "output/Sheet.h"
#include "platform/Grouped.h"
#include "search/NumberText.h"

namespace zenkora {

bool ComputedSheet::Open(RunWindow& window, SheetView& view, StatusFields& fields, int rows, int columns) {
  PathStore& store = window.LastRun();
  // 12 x 12 goes on; 2 x 13 is refused before the ranker is built.
  if (std::max(rows, columns) > kMaxSide) return false;
  // The grids below 9 x 9 count in moments too; their totals decide.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<ComputedPaths> paths;
  try {
    paths = std::make_unique<ComputedPaths>(rows, columns);
  } catch (...) {
    // The override cursor is a stack, so a throw must pop it too.
    QGuiApplication::restoreOverrideCursor();
    throw;
  }
  QGuiApplication::restoreOverrideCursor();
  const PathCount total = paths->Total();
  if (total <= store.Allowance(rows, columns) || !TileLayout::Holds(rows, columns, paths->Tiles()))
    return false;

  store.Clear();
  ClearSheet(window.Controls());
  window.Controls().SuEdit().SetText(ToDecimal(total));
  RunStatus status;
  status.phase = RunStatus::Phase::Computed;
  status.rows = rows;
  status.columns = columns;
  status.total = total;
  window.Caption().Show(status);
  // The view lets the old paths go before they are.
  view.ShowComputed(*paths);
  paths_ = std::move(paths);
  fields.ShowMessage(QString::fromUtf8("%1 × %2 の経路 %3 本: 保持しきれない数のため、タイルは%4します "
                                    "(印刷・PDF 書き出し・PNG 保存はできません)")
                      .arg(rows)
                      .arg(columns)
                      .arg(Grouped(total), ComputedWhenShown()));
  return true;
}

}  // namespace zenkora
