// The counter search written straight out, with nothing around it: one
// record of plain arrays, every replay clearing all marks and both path
// arrays and walking from the start cell, the carry looking at every digit.
// It prints what `zenkora-cli ROWS COLS --search counter --list` prints, and
// is the yardstick that bench/compare.sh holds the runner against.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Digits[256];
int Visited[16][16];  // column, then row
int PathX[256];
int PathY[256];
int Tate, Yoko, MoveCount, SolutionCount;

void PrintSolution() {
  char letters[257];
  for (int i = 1; i <= MoveCount; ++i) {
    const int dx = PathX[i] - PathX[i - 1];
    const int dy = PathY[i] - PathY[i - 1];
    letters[i - 1] = dx > 0 ? 'R' : dx < 0 ? 'L' : dy > 0 ? 'D' : 'U';
  }
  letters[MoveCount] = '\n';
  std::fwrite(letters, 1, MoveCount + 1, stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: bare_counter ROWS COLS\n", stderr);
    return 2;
  }
  Tate = std::atoi(argv[1]);
  Yoko = std::atoi(argv[2]);
  if (Tate < 1 || Tate > 16 || Yoko < 1 || Yoko > 16 || Tate * Yoko < 3 ||
      Tate * Yoko > 256) {
    std::fputs("bare_counter: sides 1 to 16, at least 3 cells\n", stderr);
    return 2;
  }
  // With both sides even no path covers every cell; one is left out.
  MoveCount = (Tate % 2 == 1 || Yoko % 2 == 1) ? Tate * Yoko - 1 : Tate * Yoko - 2;

  std::memset(Digits, 0, sizeof Digits);
  for (;;) {
    std::memset(Visited, 0, sizeof Visited);
    std::memset(PathX, 0, sizeof PathX);
    std::memset(PathY, 0, sizeof PathY);
    Visited[0][0] = 1;
    int l = 0;
    for (int n = 0; n < MoveCount; ++n) {
      int x = PathX[l];
      int y = PathY[l];
      bool possible;
      switch (Digits[n]) {
        case 0: possible = x + 1 <= Yoko - 1 && Visited[x + 1][y] == 0; ++x; break;
        case 1: possible = y - 1 >= 0 && Visited[x][y - 1] == 0; --y; break;
        case 2: possible = y + 1 <= Tate - 1 && Visited[x][y + 1] == 0; ++y; break;
        default: possible = x - 1 >= 0 && Visited[x - 1][y] == 0; --x; break;
      }
      if (!possible) {
        for (int i = MoveCount - 1; i > n; --i) Digits[i] = 3;
        break;
      }
      ++l;
      PathX[l] = x;
      PathY[l] = y;
      Visited[x][y] = 1;
    }
    if (l == MoveCount && PathX[l] == Yoko - 1 && PathY[l] == Tate - 1) {
      ++SolutionCount;
      PrintSolution();
    }
    ++Digits[MoveCount - 1];
    for (int i = MoveCount - 1; i >= 1; --i) {
      if (Digits[i] == 4) {
        Digits[i] = 0;
        ++Digits[i - 1];
      }
    }
    if (Digits[0] == 4) break;
  }
  std::printf("solutions: %d\n", SolutionCount);
  return 0;
}
