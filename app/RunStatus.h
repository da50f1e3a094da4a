// What the caption says about the last command: a run going on, stopped or
// complete, measured against the grid's exact total when that is known, or
// the total that a count found.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QString>

namespace zenkora {

// Paths on a grid up to 16 x 16 outnumber 64 bits.
using PathTotal = unsigned __int128;

// The decimal digits, grouped by threes with commas: 2,688,307,514.
std::string GroupDigits(PathTotal n);

struct RunStatus {
  enum class Phase { Running, Stopped, Complete, Counted };
  Phase phase = Phase::Running;
  int rows = 0;
  int columns = 0;
  int found = 0;
  // The grid's exact total, when known; counting says it is on its way.
  std::optional<PathTotal> total;
  bool counting = false;
  long long seconds = 0;
  QString stepName;  // what the run counts as its work: 試行, 呼び出し
  std::uint64_t steps = 0;
};

// The text that follows the stored caption.
QString StatusText(const RunStatus& status);

}  // namespace zenkora
