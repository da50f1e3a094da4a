// The recursive search tries right, down, left, up at every point (codes 0,
// 1, 2, 3). Each level copies its caller's marks and path whole, adds its
// move and hands its own copies down; nothing is undone on the way back.
#include "search/Searches.h"
#include "search/WholeArray.h"

namespace zenkora {
namespace {

struct Search {
  const SearchState& s;
  PathSink& sink;
  bool deadEndTest;
  RunTally tally;
  std::int64_t solutions = 0;
};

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
      k.sink.KeepAlive(RunProgress{k.tally.Steps, k.solutions}))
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
    ++k.solutions;
    k.sink.Solution(columns, rows, n);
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

RunTally RecursiveSearch(SearchState& s, PathSink& sink, RecursiveOptions options) {
  ResetPath(s);
  Search k{s, sink, options.DeadEndTest, {}};
  if (s.MoveCount == 0) {
    // One cell: the start is already the end.
    ++k.solutions;
    sink.Solution(s.PathX, s.PathY, 0);
  } else {
    // A grid of one row has no first move down, one of one column no first
    // move right.
    if (s.Yoko > 1) RecurseStep(k, 0, 1, s.Visited, s.PathX, s.PathY);
    if (s.Tate > 1 && !k.tally.Stopped) RecurseStep(k, 1, 1, s.Visited, s.PathX, s.PathY);
  }
  return k.tally;
}

}  // namespace zenkora
