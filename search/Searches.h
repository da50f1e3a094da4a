// The window's two searches, ４進数 and 再帰関数, as enumerators: each walks
// the grid that SetSearchParameters set in the record and hands every
// complete path to a sink (the fast search is in FastSearch.h). What a path becomes (a count, a tile, a printed tile) is the
// commands' business, in output/.
#pragma once

#include "search/PathSink.h"
#include "search/SearchState.h"

namespace zenkora {

// The "４進数" search: counts base-4 direction digits like an odometer and
// replays the walk for every counter value. Steps are replays. Works on the
// record's Digits, Visited and path arrays, and hands the record's own path
// arrays to the sink.
// REQUIRES: SetSearchParameters has set s's grid.
RunTally CounterSearch(SearchState& s, PathSink& sink);

struct RecursiveOptions {
  // The dead-end rules only spare work; without them the solutions and
  // their order are the same.
  bool DeadEndTest = true;
};

// The "再帰関数" search: a depth-first recursion in which every level holds
// its own copy of the marks and the path, and hands its own copies to the
// sink. Steps are levels entered. Resets the record's path first.
// REQUIRES: SetSearchParameters has set s's grid.
RunTally RecursiveSearch(SearchState& s, PathSink& sink, RecursiveOptions options = {});

}  // namespace zenkora
