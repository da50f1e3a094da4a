// What the window knows of the last command, which its caption and its
// status bar show: a run going on, stopped, failed or complete, measured
// against the grid's exact total when that is known; a count going on, or
// the total that it found.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "count/FrontierCount.h"

namespace zenkora {

struct RunStatus {
  // Failed: the run ended on an error, which the error box tells.
  enum class Phase { Running, Stopped, Complete, Failed, Counting, Counted };
  Phase phase = Phase::Running;
  // For a run that failed: its printer failed.
  bool printError = false;
  int rows = 0;
  int columns = 0;
  std::int64_t found = 0;
  // The grid's exact total, when known; counting says it is on its way.
  std::optional<PathCount> total;
  bool counting = false;
  long long seconds = 0;
  QString stepName;  // what the run counts as its work: 試行, 呼び出し
  std::uint64_t steps = 0;
  // Set for a run of random paths: the seed that draws the same paths
  // again. Such a run's found are its draws, which may repeat a path.
  std::optional<std::uint64_t> seed;
};

}  // namespace zenkora
