// What is wrong with a path of a grid by the rules the searches follow, for
// the tests of what hands out paths without listing them.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "search/SearchState.h"

namespace zenkora {

// What is wrong with points 0..MoveCount of X and Y as a path of the rows x
// columns grid, or "" for a path the searches list.
inline std::string PathFault(int rows, int columns, const PathArray& X, const PathArray& Y) {
  const int moves = MoveCountOf(rows, columns);
  std::vector<bool> seen(rows * columns, false);
  if (X[0] != 0 || Y[0] != 0) return "does not start at (0, 0)";
  for (int i = 0; i <= moves; ++i) {
    if (X[i] < 0 || Y[i] < 0 || X[i] >= columns || Y[i] >= rows) return "leaves the grid at point " + std::to_string(i);
    if (seen[Y[i] * columns + X[i]]) return "revisits a cell at point " + std::to_string(i);
    seen[Y[i] * columns + X[i]] = true;
    if (i > 0 && std::abs(X[i] - X[i - 1]) + std::abs(Y[i] - Y[i - 1]) != 1)
      return "jumps at point " + std::to_string(i);
  }
  if (X[moves] != columns - 1 || Y[moves] != rows - 1) return "does not end in the far corner";
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      if (!seen[y * columns + x] && (x + y) % 2 == 0) return "leaves out a cell of the corners' colour";
  return "";
}

}  // namespace zenkora
