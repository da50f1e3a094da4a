// The counter search reads a path's MoveCount moves as MoveCount base-4
// digits (0 right, 1 up, 2 down, 3 left), digit 0 the most significant, and
// counts them upwards from all zeros. Every counter value is replayed from
// the start cell. When move n + 1 is impossible, every later digit is set to
// 3: the increment then carries through all of them, so the next replay
// starts with digit n raised and no value with the impossible prefix is
// replayed. Solutions therefore come in lexicographic order of their moves.
#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "search/Searches.h"
#include "search/SolutionOutput.h"

namespace zenkora {
namespace {

// Applies one digit to the head at point l; returns false for an impossible
// move. The bound is tested before the mark is read.
inline bool TryMove(SearchState& s, int digit, int l) {
  int x = s.PathX[l];
  int y = s.PathY[l];
  switch (digit) {
    case 0:
      if (x + 1 > s.Yoko - 1) return false;
      ++x;
      break;
    case 1:
      if (y - 1 < 0) return false;
      --y;
      break;
    case 2:
      if (y + 1 > s.Tate - 1) return false;
      ++y;
      break;
    default:
      if (x - 1 < 0) return false;
      --x;
      break;
  }
  if (s.Visited[x][y] != 0) return false;
  s.PathX[l + 1] = x;
  s.PathY[l + 1] = y;
  s.Visited[x][y] = 1;
  return true;
}

}  // namespace

RunTally RunCounterSearch(SearchState& s, RunHost& host) {
  s.SolutionCount = 0;
  SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());
  PrepareSheet(host);
  if (host.PrintCB().Checked()) BeginPrintJob(s, host);
  s.Digits.fill(0);
  s.PageIndex = 0;

  RunTally tally;
  const int moves = s.MoveCount;
  for (;;) {
    ++tally.Steps;
    ResetPath(s);
    int l = 0;
    for (int n = 0; n < moves; ++n) {
      if (!TryMove(s, s.Digits[n], l)) {
        for (int i = moves - 1; i > n; --i) s.Digits[i] = 3;
        break;
      }
      ++l;
    }
    if (l == moves && s.PathX[l] == s.Yoko - 1 && s.PathY[l] == s.Tate - 1)
      OutputSolution(s, host, s.PathX, s.PathY);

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
        host.KeepAlive(RunProgress{tally.Steps, s.SolutionCount})) {
      tally.Stopped = true;
      break;
    }
  }

  FitSheet(host, s);
  if (host.PrintCB().Checked()) EndPrintJob(s);
  return tally;
}

}  // namespace zenkora
