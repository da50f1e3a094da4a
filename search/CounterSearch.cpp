// The counter search reads a path's MoveCount moves as MoveCount base-4
// digits (0 right, 1 up, 2 down, 3 left), digit 0 the most significant, and
// counts them upwards from all zeros. Every counter value is replayed from
// the start cell. When move n + 1 is impossible, every later digit is set to
// 3: the increment then carries through all of them, so the next replay
// starts with digit n raised and no value with the impossible prefix is
// replayed. Solutions therefore come in lexicographic order of their moves.
#include "search/Searches.h"

namespace zenkora {
namespace {

// Applies one digit to the head (x, y), point l, moving it to point l + 1;
// returns false for an impossible move. The bound is tested before the mark
// is read. The head and the far sides are kept in registers rather than
// read back from the record on every move.
inline bool TryMove(SearchState& s, int digit, int l, int& x, int& y, int lastX,
                    int lastY) {
  int tx = x;
  int ty = y;
  switch (digit) {
    case 0:
      if (tx + 1 > lastX) return false;
      ++tx;
      break;
    case 1:
      if (ty - 1 < 0) return false;
      --ty;
      break;
    case 2:
      if (ty + 1 > lastY) return false;
      ++ty;
      break;
    default:
      if (tx - 1 < 0) return false;
      --tx;
      break;
  }
  if (s.Visited[tx][ty] != 0) return false;
  s.PathX[l + 1] = tx;
  s.PathY[l + 1] = ty;
  s.Visited[tx][ty] = 1;
  x = tx;
  y = ty;
  return true;
}

}  // namespace

RunTally CounterSearch(SearchState& s, PathSink& sink) {
  s.Digits.fill(0);

  RunTally tally;
  std::int64_t solutions = 0;
  const int moves = s.MoveCount;
  const int lastX = s.Yoko - 1;
  const int lastY = s.Tate - 1;
  for (;;) {
    ++tally.Steps;
    ResetPath(s);
    int l = 0;
    int x = s.PathX[0];
    int y = s.PathY[0];
    for (int n = 0; n < moves; ++n) {
      if (!TryMove(s, s.Digits[n], l, x, y, lastX, lastY)) {
        for (int i = moves - 1; i > n; --i) s.Digits[i] = 3;
        break;
      }
      ++l;
    }
    if (l == moves && s.PathX[l] == lastX && s.PathY[l] == lastY) {
      ++solutions;
      sink.Solution(s.PathX, s.PathY, moves);
    }

    // A one-cell grid has no digit to count: its single replay is all.
    if (moves == 0) break;
    ++s.Digits[moves - 1];
    for (int i = moves - 1; i >= 1; --i) {
      if (s.Digits[i] == 4) {
        s.Digits[i] = 0;
        ++s.Digits[i - 1];
      }
    }
    if (s.Digits[0] == 4) break;

    if (tally.Steps % kKeepAliveInterval == 0 &&
        sink.KeepAlive(RunProgress{tally.Steps, solutions})) {
      tally.Stopped = true;
      break;
    }
  }
  return tally;
}

}  // namespace zenkora
