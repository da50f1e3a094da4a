// The two searches. Each is one run of the window's command: it reads the
// size and print boxes, resets the shared record, outputs every complete
// path it finds (count box, sheet tile, printed tile) and fits the sheet.
#pragma once

#include <cstdint>

#include "search/RunHost.h"
#include "search/SearchState.h"

namespace zenkora {

struct RunTally {
  // Replays of the walk (counter search) or levels entered (recursive).
  std::uint64_t Steps = 0;
  // The host asked the run to stop before it was exhausted.
  bool Stopped = false;
};

// The "４進数" command: counts base-4 direction digits like an odometer and
// replays the walk for every counter value.
RunTally RunCounterSearch(SearchState& s, RunHost& host);

struct RecursiveOptions {
  // The dead-end rules only spare work; without them the solutions and
  // their order are the same.
  bool DeadEndTest = true;
};

// The "再帰関数" command: a depth-first recursion in which every level
// holds its own copy of the marks and the path.
RunTally RunRecursiveSearch(SearchState& s, RunHost& host,
                            RecursiveOptions options = {});

// How often, in steps, a run calls RunHost::KeepAlive.
constexpr std::uint64_t kKeepAliveInterval = 4096;

}  // namespace zenkora
