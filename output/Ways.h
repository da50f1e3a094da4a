// The ways of answering that the window and the runner both offer, a row
// each: what the runner calls it, what it is doing (for an error), what its
// steps are, and its run. The runner's table of modes, the window's
// buttons and 計算 menu, and the window's translations read these rows, so
// a way's words are written once. The texts are English; the window shows
// them in Japanese through its translations.
#pragma once

#include <cstdint>

#include "count/FrontierCount.h"
#include "output/RunHost.h"
#include "search/Searches.h"

namespace zenkora {

// What a way's run is given.
struct WayRequest {
  SearchState& State;
  RunHost& Host;
  // The recursive search's options; the other ways ignore them.
  RecursiveOptions Recursive{};
  // Random paths: how many (1 to kMaxSamples), and the generator's seed.
  int Samples = 0;
  std::uint64_t Seed = 0;
  // The fast search: the number of the path it starts at (RunFastSearch).
  PathCount From = 1;
};

// What it found.
struct WayResult {
  RunTally Tally;
  // The grid's paths, where the run learns them (random paths); 0 if not.
  PathCount Total = 0;
};

struct Way {
  // The runner's name of it: "counter" (--search counter), "sample".
  const char* Name;
  // What it is doing, for an error: "running the counter search on the %1
  // x %2 grid", the grid's rows and columns filled in.
  const char* Doing;
  // What its steps are ("replays"); null where none are told.
  const char* StepName;
  // Runs it into the request's host as its command does (Commands.h).
  // Null for the count, which draws nothing and which each front end runs
  // in its own way.
  WayResult (*Run)(const WayRequest& request);
  // What a search that will take long is called when it says so ("the
  // counter search"); null for the ways that are not searches.
  const char* Called = nullptr;
};

extern const Way kCounterSearchWay;    // the "４進数" button
extern const Way kRecursiveSearchWay;  // the "再帰関数" button
extern const Way kFastSearchWay;       // the recursive search's paths, faster
extern const Way kRandomPathsWay;      // uniformly random paths
extern const Way kPathCountWay;        // the exact number of paths

// Every way, in the runner's order of modes.
inline const Way* const kWays[] = {&kCounterSearchWay, &kRecursiveSearchWay, &kFastSearchWay,
                                   &kRandomPathsWay, &kPathCountWay};

}  // namespace zenkora
