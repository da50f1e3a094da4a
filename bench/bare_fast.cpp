// The fast search written straight out, with nothing around it: a plain
// depth-first lister that tries right, down, left, up and abandons a partial
// path by the same rules as the fast search (every free cell but the end
// keeps two ways in, the cell left out on an even x even grid has the colour
// opposite the corners, a cell that only the head can still enter is
// entered next, the end is entered last, and the free cells stay connected
// to the end, which it checks by flooding the grid from the end whenever the
// head may have split them). It prints what
// `zenkora-cli ROWS COLS --search fast --list` prints, plus `nodes: N` as
// `--stats` does with --stats, and is the yardstick that bench/compare.sh
// holds the runner against. It shares no code with the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The grid inside a border of taken cells: cell (x, y) is
// (y + 1) * kStride + x + 1.
constexpr int kStride = 18;
constexpr int kCells = kStride * kStride;
const int kStep[4] = {1, kStride, -1, -kStride};
const char kLetter[4] = {'R', 'D', 'L', 'U'};
// The eight cells around a cell, clockwise from above.
const int kRing[8] = {-kStride, -kStride + 1, 1,  kStride + 1,
                      kStride,  kStride - 1,  -1, -kStride - 1};

int MoveCount, End, FreeCount, Skip = -1;
bool Even;
unsigned char Free[kCells];
int Ways[kCells];  // free neighbours
unsigned char Colour[kCells];
unsigned Seen[kCells];
unsigned Stamp;
int Stack[kCells];
char Letters[257];
unsigned long long Nodes;
long long Solutions;

void Take(int c) {
  Free[c] = 0;
  --FreeCount;
  for (int s : kStep) --Ways[c + s];
}

void Give(int c) {
  for (int s : kStep) ++Ways[c + s];
  ++FreeCount;
  Free[c] = 1;
}

// e can no longer be passed through, so it must be the one cell left out.
bool LeaveOut(int e) {
  if (!Even || Colour[e] != 1 || (Skip >= 0 && Skip != e)) return false;
  Skip = e;
  return true;
}

// The head has just left h: each of h's free neighbours needs two ways in,
// the end one.
bool KeepsWaysIn(int h) {
  for (int s : kStep) {
    const int e = h + s;
    if (!Free[e] || Ways[e] >= 2) continue;
    if (e == End) {
      if (Ways[e] == 0) return false;
    } else if (!LeaveOut(e)) {
      return false;
    }
  }
  return true;
}

// Free cells reachable from the end, each marked with the current stamp.
int Reach() {
  if (++Stamp == 0) {
    std::memset(Seen, 0, sizeof Seen);
    Stamp = 1;
  }
  int top = 0, reached = 1;
  Seen[End] = Stamp;
  Stack[top++] = End;
  while (top > 0) {
    const int c = Stack[--top];
    for (int s : kStep) {
      const int e = c + s;
      if (Free[e] && Seen[e] != Stamp) {
        Seen[e] = Stamp;
        Stack[top++] = e;
        ++reached;
      }
    }
  }
  return reached;
}

bool StaysConnected(int c) {
  // Taking c can split the free cells only if its free neighbours do not
  // all join up through the corners between them.
  int groups = 0;
  bool any = false;
  for (int i = 0; i < 8; i += 2) {
    if (!Free[c + kRing[i]]) continue;
    any = true;
    if (!(Free[c + kRing[i + 1]] && Free[c + kRing[(i + 2) % 8]])) ++groups;
  }
  if (groups == 0 && any) groups = 1;
  if (groups < 2) return true;
  const int unreached = FreeCount - Reach();
  if (unreached == 0) return true;
  // Only the cell left out may lie apart.
  if (!Even || unreached > 1) return false;
  return Skip < 0 || Seen[Skip] != Stamp;
}

// Finds the neighbour of the head that must be entered next (or -1); false
// when there are more such cells than can be.
bool Forcing(int head, int m, int& forced) {
  int count = 0, cell = -1;
  for (int s : kStep) {
    const int e = head + s;
    if (!Free[e]) continue;
    if (e == End) {
      if (Ways[e] == 0 && m + 1 < MoveCount) return false;
    } else if (Ways[e] == 1) {
      ++count;
      cell = e;
    }
  }
  const int spare = Even && Skip < 0 && Colour[head] == 0 ? 1 : 0;
  if (count > 1 + spare) return false;
  if (count == 1 && spare == 0) forced = cell;
  return true;
}

void Follow(int head, int n, int forced);

void Try(int head, int next, int n, int d) {
  ++Nodes;
  const int m = n + 1;
  Letters[n] = kLetter[d];
  if (m == MoveCount) {
    if (next == End) {
      ++Solutions;
      Letters[m] = '\n';
      std::fwrite(Letters, 1, m + 1, stdout);
    }
    return;
  }
  if (next == End || next == Skip) return;
  Take(next);
  const int skip = Skip;
  int forced = -1;
  if (KeepsWaysIn(head) && StaysConnected(next) && Forcing(next, m, forced))
    Follow(next, m, forced);
  Skip = skip;
  Give(next);
}

void Follow(int head, int n, int forced) {
  for (int d = 0; d < 4; ++d) {
    const int next = head + kStep[d];
    if (Free[next] && (forced < 0 || next == forced)) Try(head, next, n, d);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool stats = argc == 4 && std::strcmp(argv[3], "--stats") == 0;
  if (argc != 3 && !stats) {
    std::fputs("usage: bare_fast ROWS COLS [--stats]\n", stderr);
    return 2;
  }
  const int rows = std::atoi(argv[1]);
  const int columns = std::atoi(argv[2]);
  if (rows < 1 || rows > 16 || columns < 1 || columns > 16) {
    std::fputs("bare_fast: sides 1 to 16\n", stderr);
    return 2;
  }
  Even = rows % 2 == 0 && columns % 2 == 0;
  MoveCount = Even ? rows * columns - 2 : rows * columns - 1;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const int c = (y + 1) * kStride + x + 1;
      Free[c] = 1;
      Colour[c] = (x + y) % 2;
    }
  for (int c = 0; c < kCells; ++c)
    if (Free[c])
      for (int s : kStep) Ways[c] += Free[c + s];
  FreeCount = rows * columns;
  End = rows * kStride + columns;
  const int start = kStride + 1;
  Take(start);
  if (MoveCount == 0) {
    ++Solutions;
    std::fputs("\n", stdout);
  } else {
    int forced = -1;
    if (Forcing(start, 0, forced)) Follow(start, 0, forced);
  }
  std::printf("solutions: %lld\n", Solutions);
  if (stats) std::printf("nodes: %llu\n", Nodes);
  return 0;
}
