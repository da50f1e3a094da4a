// Exact path counts by a frontier (transfer-matrix) program: no path is
// listed, so even 16 x 16, whose count has 37 digits, takes seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zenkora {

// Counts up to 16 x 16 stay below 2^122.
using PathCount = unsigned __int128;

struct CountProgress {
  int Cell = 0;   // cell being processed
  int Cells = 0;  // of all
};

struct CountOptions {
  int Threads = 0;  // 0: as many as cores
  // Called between cells on the calling thread; returning true stops the run.
  std::function<bool(const CountProgress&)> KeepAlive;
};

struct CountResult {
  PathCount Paths = 0;
  std::uint64_t MaxStates = 0;  // largest frontier table along the way
  bool Stopped = false;         // KeepAlive asked to stop; Paths is then 0
};

// The number of paths the searches list on a rows x columns grid (each side
// 1..16): from the top-left to the bottom-right cell, covering every cell,
// or every cell but one when both sides are even. Throws Exception for a
// side outside 1..16, and if a sum would not fit in PathCount.
CountResult CountPaths(int rows, int columns, const CountOptions& options = {});

// "2688307514"
std::string ToDecimal(PathCount n);
// "2,688,307,514", for display.
std::string ToGroupedDecimal(PathCount n);

}  // namespace zenkora
