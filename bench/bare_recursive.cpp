// The recursive search written straight out, with nothing around it: every
// level copies its caller's 256 marks and both 256-entry path arrays whole,
// makes its move, puts the head through the dead-end rules when a side is
// odd, and tries right, down, left, up. It prints what
// `zenkora-cli ROWS COLS --search recursive --list` prints, and is the
// yardstick that bench/compare.sh holds the runner against.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Tate, Yoko, MoveCount, SolutionCount;
bool OddSide;

void PrintSolution(const int* columns, const int* rows) {
  char letters[257];
  for (int i = 1; i <= MoveCount; ++i) {
    const int dx = columns[i] - columns[i - 1];
    const int dy = rows[i] - rows[i - 1];
    letters[i - 1] = dx > 0 ? 'R' : dx < 0 ? 'L' : dy > 0 ? 'D' : 'U';
  }
  letters[MoveCount] = '\n';
  std::fwrite(letters, 1, MoveCount + 1, stdout);
}

// A free neighbour of the head whose other neighbours are all marked can
// only be entered from the head and has no way out.
bool DeadEnd(int m[16][16], int x, int y) {
  if (2 <= x && x <= Yoko - 3 && 2 <= y && y <= Tate - 3) {
    if (m[x - 1][y] == 0 && m[x - 2][y] + m[x - 1][y - 1] + m[x - 1][y + 1] > 2) return true;
    if (m[x][y - 1] == 0 && m[x - 1][y - 1] + m[x][y - 2] + m[x + 1][y - 1] > 2) return true;
    if (m[x + 1][y] == 0 && m[x + 1][y - 1] + m[x + 2][y] + m[x + 1][y + 1] > 2) return true;
    if (m[x][y + 1] == 0 && m[x + 1][y + 1] + m[x][y + 2] + m[x - 1][y + 1] > 2) return true;
  }
  if (1 <= y && y <= Tate - 2 && x == 1 && m[0][y] == 0 && m[0][y - 1] == 1 &&
      m[0][y + 1] == 1)
    return true;
  if (1 <= y && y <= Tate - 2 && x == Yoko - 2 && m[Yoko - 1][y] == 0 &&
      m[Yoko - 1][y - 1] == 1 && m[Yoko - 1][y + 1] == 1)
    return true;
  if (1 <= x && x <= Yoko - 2 && y == 1 && m[x][0] == 0 && m[x - 1][0] == 1 &&
      m[x + 1][0] == 1)
    return true;
  if (1 <= x && x <= Yoko - 2 && y == Tate - 2 && m[x][Tate - 1] == 0 &&
      m[x - 1][Tate - 1] == 1 && m[x + 1][Tate - 1] == 1)
    return true;
  return false;
}

void RecurseStep(int d, int n, int callerMarks[16][16], const int* callerColumns,
                 const int* callerRows) {
  int marks[16][16];
  int columns[256];
  int rows[256];
  std::memcpy(marks, callerMarks, sizeof marks);
  std::memcpy(columns, callerColumns, sizeof columns);
  std::memcpy(rows, callerRows, sizeof rows);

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

  if (OddSide && DeadEnd(marks, x, y)) return;
  if (n == MoveCount && x == Yoko - 1 && y == Tate - 1) {
    ++SolutionCount;
    PrintSolution(columns, rows);
    return;
  }
  if (d != 2 && x + 1 <= Yoko - 1 && marks[x + 1][y] == 0) RecurseStep(0, n + 1, marks, columns, rows);
  if (d != 3 && y + 1 <= Tate - 1 && marks[x][y + 1] == 0) RecurseStep(1, n + 1, marks, columns, rows);
  if (d != 0 && x - 1 >= 0 && marks[x - 1][y] == 0) RecurseStep(2, n + 1, marks, columns, rows);
  if (d != 1 && y - 1 >= 0 && marks[x][y - 1] == 0) RecurseStep(3, n + 1, marks, columns, rows);
}

int Visited[16][16];
int PathX[256];
int PathY[256];

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: bare_recursive ROWS COLS\n", stderr);
    return 2;
  }
  Tate = std::atoi(argv[1]);
  Yoko = std::atoi(argv[2]);
  if (Tate < 2 || Tate > 16 || Yoko < 2 || Yoko > 16 || Tate * Yoko > 256) {
    std::fputs("bare_recursive: sides 2 to 16\n", stderr);
    return 2;
  }
  OddSide = Tate % 2 == 1 || Yoko % 2 == 1;
  MoveCount = OddSide ? Tate * Yoko - 1 : Tate * Yoko - 2;

  std::memset(Visited, 0, sizeof Visited);
  std::memset(PathX, 0, sizeof PathX);
  std::memset(PathY, 0, sizeof PathY);
  Visited[0][0] = 1;
  RecurseStep(0, 1, Visited, PathX, PathY);
  RecurseStep(1, 1, Visited, PathX, PathY);
  std::printf("solutions: %d\n", SolutionCount);
  return 0;
}
