#include "search/SearchState.h"

#include <cstring>
#include <string>

#include "platform/Exception.h"

namespace zenkora {
namespace {

// Clears a whole array through the C library. The counter search clears
// 3 KB on every replay; compilers expand a fixed-size 1 KB clear inline as
// `rep stos`, which takes over twice as long on current x86 cores as the
// library's vector loop. Hiding the size (noipa) keeps the call; every byte
// is still cleared.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noipa]]
#endif
void ClearWhole(void* to, std::size_t bytes) {
  std::memset(to, 0, bytes);
}

}  // namespace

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
  ClearWhole(&s.Visited, sizeof s.Visited);
  ClearWhole(&s.PathX, sizeof s.PathX);
  ClearWhole(&s.PathY, sizeof s.PathY);
  s.Visited[0][0] = 1;
}

}  // namespace zenkora
