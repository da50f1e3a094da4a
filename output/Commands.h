// The commands: each runs one way of answering into the window as a run
// sees it (RunHost), in its own order of reading the boxes, preparing the
// sheet, opening and ending the print job and fitting the sheet.
#pragma once

#include <cstdint>

#include "count/FrontierCount.h"
#include "output/RunHost.h"
#include "search/Searches.h"

namespace zenkora {

// The rows and columns that the host's size boxes give, checked as a run
// checks them: throws Exception for a side outside 1..kMaxSide.
struct GridSides {
  int Rows = 0;
  int Columns = 0;
};
GridSides SidesInBoxes(RunHost& host);

// The "４進数" button.
RunTally RunCounterSearch(SearchState& s, RunHost& host);

// The "再帰関数" button. It opens the print job before it reads the sizes.
RunTally RunRecursiveSearch(SearchState& s, RunHost& host, RecursiveOptions options = {});

// The fast search, run as the "再帰関数" button runs its search: the same
// paths in the same order, so the same count, sheet and pages. From path
// `from` on, when it is past the first, as tiles 1, 2, ...: the path is
// found by its number first (PathRanker), which the keep-alive hears of as
// cells weighed and moves made, and a number past the grid's paths fails
// before the run starts.
RunTally RunFastSearch(SearchState& s, RunHost& host, PathCount from = 1);

// The most paths one sampling run draws.
constexpr int kMaxSamples = 1000000;

struct SampleTally {
  RunTally Tally;        // Steps: the paths drawn
  PathCount Total = 0;   // the grid's paths; 0 when stopped before weighing ended
};

// A seed for RunSample that no earlier run is likely to have had.
std::uint64_t FreshSeed();

// Draws count uniformly random paths of the grid in the boxes, with the
// generator seeded by seed, and outputs them as solutions 1..count in the
// order of the counter search's command: the same seed gives the same tiles
// and pages. The keep-alive sees the weighing's cells (Cell of Cells), then
// the draws (Steps).
// REQUIRES: 1 <= count <= kMaxSamples.
SampleTally RunSample(SearchState& s, RunHost& host, int count, std::uint64_t seed);

}  // namespace zenkora
