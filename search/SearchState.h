// The one record of the program's life: the counter and recursive searches
// work on it, and the sheet and the print job read it. The fast search and
// the sampler keep their own state and reach it only through the commands,
// which count and draw their paths into it.
#pragma once

#include <array>
#include <cstdint>

#include "search/Config.h"

namespace zenkora {

class TPrinter;

using PathArray = std::array<std::int32_t, kMaxPoints>;
// Indexed by column, then row.
using MarkGrid = std::array<std::array<std::int32_t, kMaxSide>, kMaxSide>;

struct SearchState {
  // The counter search's direction digits, digit 0 the most significant.
  std::array<std::int32_t, kMaxPoints> Digits{};
  // 1 where the current path occupies the cell.
  MarkGrid Visited{};
  // Point i of the current path; point 0 is the start cell.
  PathArray PathX{};
  PathArray PathY{};
  std::int32_t Tate = 0;  // rows
  std::int32_t Yoko = 0;  // columns
  // Moves of a complete path; it has MoveCount + 1 points.
  std::int32_t MoveCount = 0;
  // Paths counted, 64 bits wide: a 9 x 9 run finds 2,688,307,514.
  std::int64_t SolutionCount = 0;
  std::int32_t TileWidth = 0;
  std::int32_t TileHeight = 0;
  std::int32_t PrinterDpi = 0;
  // Page breaks issued so far in the current print job.
  std::int64_t PageIndex = 0;
  std::int32_t PageTop = 0;
  // Not owned.
  TPrinter* JobPrinter = nullptr;
};

// Moves of a complete path on a rows x columns grid: every cell is entered,
// or every cell but one when both sides are even.
int MoveCountOf(int rows, int columns);

// Throws Exception when a side falls outside 1..kMaxSide.
void CheckGridSize(int rows, int columns);

// Derives Tate, Yoko, MoveCount and the tile size from the item indexes of
// the rows box and the columns box (-1 when nothing is selected). Throws
// Exception, changing nothing, when a side would fall outside 1..kMaxSide.
void SetSearchParameters(SearchState& s, int rowsIndex, int columnsIndex);

// Clears every mark and both path arrays whole, then marks the start cell.
void ResetPath(SearchState& s);

}  // namespace zenkora
