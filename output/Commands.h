// The commands: each runs one way of answering into the window as a run
// sees it (RunHost), in its own order of reading the boxes, preparing the
// sheet, opening and ending the print job and fitting the sheet.
#pragma once

#include "output/RunHost.h"
#include "search/Searches.h"

namespace zenkora {

// The "４進数" button.
RunTally RunCounterSearch(SearchState& s, RunHost& host);

// The "再帰関数" button. It opens the print job before it reads the sizes.
RunTally RunRecursiveSearch(SearchState& s, RunHost& host, RecursiveOptions options = {});

// The fast search, run as the "再帰関数" button runs its search: the same
// paths in the same order, so the same count, sheet and pages.
RunTally RunFastSearch(SearchState& s, RunHost& host);

}  // namespace zenkora
