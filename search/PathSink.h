// Where a way of answering hands its paths: a search, a fast search or a
// sampler reports every complete path here, and asks here whether to go on.
// It knows nothing of the window; the commands in output/ turn a path into
// a count, a tile and a printed tile.
#pragma once

#include <cstdint>

#include "search/SearchState.h"

namespace zenkora {

// How far a run has got, for a host that shows progress.
struct RunProgress {
  std::uint64_t Steps = 0;  // replays of the walk, levels entered, nodes examined
  std::int64_t Solutions = 0;
  // While a run prepares before its first path (a sampler weighing the
  // grid): the cell it has reached, of all; 0 of 0 otherwise.
  int Cell = 0;
  int Cells = 0;
};

// What a run did.
struct RunTally {
  std::uint64_t Steps = 0;
  // The sink asked the run to stop before it was exhausted.
  bool Stopped = false;
};

// How often, in steps, a run calls PathSink::KeepAlive.
constexpr std::uint64_t kKeepAliveInterval = 4096;

class PathSink {
 public:
  virtual ~PathSink() = default;
  // A complete path: points 0..moveCount of X and Y, point 0 the start cell
  // (0, 0). The arrays are the enumerator's own and live only for the call.
  virtual void Solution(const PathArray& X, const PathArray& Y, int moveCount) = 0;
  // Called every kKeepAliveInterval steps on the thread that runs the
  // enumerator; returning true ends the run as if it were exhausted.
  virtual bool KeepAlive(const RunProgress& progress) {
    (void)progress;
    return false;
  }
};

}  // namespace zenkora
