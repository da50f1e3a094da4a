/*
 * Readies the shared record for a walk: SetSearchParameters fixes the grid and its move count, and
 * ResetPath then empties the path.
 */
#include "search/SearchState.h"

#include "search/Exception.h"
#include "search/WholeArray.h"

namespace zenkora {

int MoveCountOf(int rows, int columns) {
  // With both sides even no path covers every cell; one cell is left out.
  if (rows % 2 != 0 || columns % 2 != 0) return rows * columns - 1;
  // 2 x 2 gives 2 moves, so three of the four cells are entered.
  return rows * columns - 2;
}

void CheckGridSize(int rows, int columns) {
  if (rows < 1 || rows > kMaxSide || columns < 1 || columns > kMaxSide)
    throw Exception("Grid size %1 x %2 is outside 1 x 1 to %3 x %3.", rows, columns, kMaxSide);
}

void SetSearchParameters(SearchState& s, int rowsIndex, int columnsIndex) {
  const int tate = SideOfItemIndex(rowsIndex);
  const int yoko = SideOfItemIndex(columnsIndex);
  // Has to precede the first write to s, so that a refused size leaves the record unchanged.
  CheckGridSize(tate, yoko);
  s.Tate = tate;
  s.Yoko = yoko;
  s.MoveCount = MoveCountOf(tate, yoko);
  s.TileWidth = TileSizeOf(s.Yoko);
  s.TileHeight = TileSizeOf(s.Tate);
}

void ResetPath(SearchState& s) {
  ClearWhole(&s.Visited, sizeof s.Visited);
  ClearWhole(&s.PathX, sizeof s.PathX);
  ClearWhole(&s.PathY, sizeof s.PathY);
  // The cleared path arrays already put point 0 at (0, 0); only its mark is missing.
  s.Visited[0][0] = 1;
}

}  // namespace zenkora
