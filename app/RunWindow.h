// What a run needs of the window it runs in, so that the run's host
// (WindowRun) sees the window through these few operations only. TForm1
// answers them.
#pragma once

#include "app/status/StatusBarProgress.h"
#include "app/status/WindowCaption.h"
#include "app/totals/GridTotals.h"
#include "output/PathStore.h"
#include "output/RunHost.h"
#include "platform/widgets/RunLock.h"

namespace zenkora {

class RunWindow {
 public:
  virtual ~RunWindow() = default;
  // The size boxes, the print box, the count box, the sheet and the
  // printer, as the commands read and write them.
  virtual RunHost& Controls() = 0;
  // Locks what no command may use while this one runs.
  virtual RunLock Lock() = 0;
  // What outlives a run: the caption, the grids' totals and the paths of
  // the last run.
  virtual WindowCaption& Caption() = 0;
  // The status bar's progress of a command going on.
  virtual StatusBarProgress& Progress() = 0;
  // Says text in the status bar until the run ends; empty: no more.
  virtual void ShowNotice(const QString& text) = 0;
  virtual GridTotals& Totals() = 0;
  virtual PathStore& LastRun() = 0;
  // A run starts: its sheet shows no tile yet and is scrolled to its top.
  virtual void ScrollSheetToTop() = 0;
  // The run has found more paths (kept in LastRun()): the sheet shows them.
  virtual void TilesFound() = 0;
  // The run has ended and its lock is gone: the menus follow what it left.
  virtual void RunEnded() = 0;
};

}  // namespace zenkora
