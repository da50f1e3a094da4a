// The recursive search tries right, down, left, up at every point (codes 0,
// 1, 2, 3). Each level copies its caller's marks and path whole, adds its
// move and hands its own copies down; nothing is undone on the way back.
#include <cstring>

#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "search/Searches.h"
#include "search/SolutionOutput.h"

namespace zenkora {
namespace {

struct Search {
  SearchState& s;
  RunHost& host;
  bool deadEndTest;
  RunTally tally;
};

// Copies a whole array through the C library. Copying a level's 3 KB is
// most of a level's time; compilers expand a fixed-size copy of 1 KB inline
// as `rep movs`, which takes about twice as long on current x86 cores as the
// library's vector loop. Hiding the size from the caller (noipa) keeps the
// call; every byte is still copied.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noipa]]
#endif
void CopyWhole(void* to, const void* from, std::size_t bytes) {
  std::memcpy(to, from, bytes);
}

// When a side is odd a complete path occupies every cell. If a free
// neighbour C of the new head has every other neighbour marked, the head is
// the only way into C and C has no way out: the path would have to end in C,
// and no cell that these rules look at is the end cell. So the path can be
// abandoned without losing a solution. Interior rules look only at heads two
// or more cells from every border, border rules at cells on the border.
bool IsDeadEnd(const MarkGrid& m, int x, int y, int tate, int yoko) {
  if (2 <= x && x <= yoko - 3 && 2 <= y && y <= tate - 3) {
    if (m[x - 1][y] == 0 && m[x - 2][y] + m[x - 1][y - 1] + m[x - 1][y + 1] > 2) return true;
    if (m[x][y - 1] == 0 && m[x - 1][y - 1] + m[x][y - 2] + m[x + 1][y - 1] > 2) return true;
    if (m[x + 1][y] == 0 && m[x + 1][y - 1] + m[x + 2][y] + m[x + 1][y + 1] > 2) return true;
    if (m[x][y + 1] == 0 && m[x + 1][y + 1] + m[x][y + 2] + m[x - 1][y + 1] > 2) return true;
  }
  if (1 <= y && y <= tate - 2) {
    if (x == 1 && m[0][y] == 0 && m[0][y - 1] == 1 && m[0][y + 1] == 1) return true;
    if (x == yoko - 2 && m[yoko - 1][y] == 0 && m[yoko - 1][y - 1] == 1 &&
        m[yoko - 1][y + 1] == 1)
      return true;
  }
  if (1 <= x && x <= yoko - 2) {
    if (y == 1 && m[x][0] == 0 && m[x - 1][0] == 1 && m[x + 1][0] == 1) return true;
    if (y == tate - 2 && m[x][tate - 1] == 0 && m[x - 1][tate - 1] == 1 &&
        m[x + 1][tate - 1] == 1)
      return true;
  }
  return false;
}

void RecurseStep(Search& k, int d, int n, const MarkGrid& callerMarks,
                 const PathArray& callerColumns, const PathArray& callerRows) {
  MarkGrid marks;
  PathArray columns;
  PathArray rows;
  CopyWhole(&marks, &callerMarks, sizeof marks);
  CopyWhole(&columns, &callerColumns, sizeof columns);
  CopyWhole(&rows, &callerRows, sizeof rows);

  ++k.tally.Steps;
  if (k.tally.Steps % kKeepAliveInterval == 0 &&
      k.host.KeepAlive(RunProgress{k.tally.Steps, k.s.SolutionCount}))
    k.tally.Stopped = true;

  const int tate = k.s.Tate;
  const int yoko = k.s.Yoko;
  int x = columns[n - 1];
  int y = rows[n - 1];
  switch (d) {
    case 0: ++x; break;
    case 1: ++y; break;
    case 2: --x; break;
    default: --y; break;
  }
  columns[n] = x;
  rows[n] = y;
  marks[x][y] = 1;

  if (k.deadEndTest && (tate % 2 == 1 || yoko % 2 == 1) &&
      IsDeadEnd(marks, x, y, tate, yoko))
    return;

  if (n == k.s.MoveCount && x == yoko - 1 && y == tate - 1) {
    OutputSolution(k.s, k.host, columns, rows);
    return;
  }

  // Never reversing the move just made excludes nothing the mark would not;
  // it only spares reading that mark.
  if (k.tally.Stopped) return;
  if (d != 2 && x + 1 <= yoko - 1 && marks[x + 1][y] == 0)
    RecurseStep(k, 0, n + 1, marks, columns, rows);
  if (k.tally.Stopped) return;
  if (d != 3 && y + 1 <= tate - 1 && marks[x][y + 1] == 0)
    RecurseStep(k, 1, n + 1, marks, columns, rows);
  if (k.tally.Stopped) return;
  if (d != 0 && x - 1 >= 0 && marks[x - 1][y] == 0)
    RecurseStep(k, 2, n + 1, marks, columns, rows);
  if (k.tally.Stopped) return;
  if (d != 1 && y - 1 >= 0 && marks[x][y - 1] == 0)
    RecurseStep(k, 3, n + 1, marks, columns, rows);
}

}  // namespace

RunTally RunRecursiveSearch(SearchState& s, RunHost& host, RecursiveOptions options) {
  // The job is opened before anything else; should the size be refused, it
  // is ended again rather than left open.
  const bool printing = host.PrintCB().Checked();
  if (printing) BeginPrintJob(s, host);
  s.SolutionCount = 0;
  s.PageIndex = 0;
  try {
    SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());
  } catch (...) {
    if (printing) EndPrintJob(s);
    throw;
  }
  PrepareSheet(host);
  ResetPath(s);

  Search k{s, host, options.DeadEndTest, {}};
  if (s.MoveCount == 0) {
    // One cell: the start is already the end.
    OutputSolution(s, host, s.PathX, s.PathY);
  } else {
    // A grid of one row has no first move down, one of one column no first
    // move right.
    if (s.Yoko > 1) RecurseStep(k, 0, 1, s.Visited, s.PathX, s.PathY);
    if (s.Tate > 1 && !k.tally.Stopped) RecurseStep(k, 1, 1, s.Visited, s.PathX, s.PathY);
  }

  if (host.PrintCB().Checked()) EndPrintJob(s);
  FitSheet(host, s);
  return k.tally;
}

}  // namespace zenkora
