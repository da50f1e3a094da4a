#include "search/SearchState.h"

#include <string>

#include "platform/Exception.h"

namespace zenkora {

void SetSearchParameters(SearchState& s, int rowsIndex, int columnsIndex) {
  const int tate = rowsIndex + 2;
  const int yoko = columnsIndex + 2;
  if (tate < 1 || tate > kMaxSide || yoko < 1 || yoko > kMaxSide)
    throw Exception("Grid size " + std::to_string(tate) + " x " +
                    std::to_string(yoko) + " is outside 1 x 1 to 16 x 16.");
  s.Tate = tate;
  s.Yoko = yoko;
  // With both sides even no path covers every cell; one cell is left out.
  if (s.Tate % 2 != 0)
    s.MoveCount = s.Tate * s.Yoko - 1;
  else if (s.Yoko % 2 != 0)
    s.MoveCount = s.Tate * s.Yoko - 1;
  else
    s.MoveCount = s.Tate * s.Yoko - 2;
  s.TileWidth = s.Yoko * 20 + 20;
  s.TileHeight = s.Tate * 20 + 20;
}

void ResetPath(SearchState& s) {
  s.Visited = MarkGrid{};
  s.PathX.fill(0);
  s.PathY.fill(0);
  s.Visited[0][0] = 1;
}

}  // namespace zenkora
