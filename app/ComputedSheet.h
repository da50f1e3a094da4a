// 高速列挙 on a grid of more paths than the window keeps: rather than a run
// that would keep only the first of them, the sheet of all of them, each
// tile computed when it is shown (ComputedPaths), with nothing listed.
// Printing, the PDF export and the PNG save have no such run to write: the
// last run's paths are forgotten, so their commands are off.
#pragma once

#include <memory>

#include "app/RunWindow.h"
#include "app/sheet/SheetView.h"
#include "app/status/StatusFields.h"
#include "output/ComputedPaths.h"


namespace zenkora {

class ComputedSheet {
 public:
  // The largest side it takes: the ranker is built in moments up to here.
  static constexpr int kMaxSide = 12;

  // Opens the rows x columns grid's paths in view when they are more than
  // the last run's store keeps and the sheet can number and lay them out:
  // the caption and bar say so, the count box shows the total. False, with
  // nothing changed, when 高速列挙 is to run as a search.
  bool Open(RunWindow& window, SheetView& view, StatusFields& fields, int rows, int columns);
  // Forgets the paths. REQUIRES: the view shows others (StartRun, Clear).
  void Close() { paths_.reset(); }

 private:
  std::unique_ptr<ComputedPaths> paths_;
};

}  // namespace zenkora
