// A depth-first search that tries right, down, left, up at every point, as
// the recursive search does, so that its paths come in the same order; it
// differs only in abandoning every partial path that it can show to be dead,
// which never removes a path and so never changes the order.
//
// Why the rules are sound. Let the ways in of a free cell be its free
// neighbours, plus one when it lies next to the head. A path that covers the
// free cells must enter every free cell but the end and leave it again, so
// each needs two ways in; the end needs one. When both sides are even, one
// free cell is left out; a complete path then starts and ends on the corner
// colour and visits one cell more of that colour than of the other, so the
// cell left out is of the other colour. A cell next to the head whose only
// other way in is one free neighbour must be entered next: once the head
// moves elsewhere it keeps one way in. And every free cell that is not left
// out must be reachable from the end through free cells.
//
// Why the checks are cheap. A move of the head from h to c changes the ways
// in of only the free neighbours of h (c's neighbours lose c but gain the
// head), and ways in only ever fall as the path grows; so looking at h's
// neighbours after each move finds every cell the moment it falls below two.
// Taking c splits the free cells exactly when c's free neighbours do not all
// join up through the eight cells around c. Counting cells that touch at a
// corner as joined, the taken cells are all joined to one another: the path
// is a chain of neighbours from a corner of the grid, next to the border. So
// c taken between two groups of free neighbours closes a ring of taken cells
// around one of them, and each group lies in a part of its own. No flood is
// needed: the only part allowed to lie apart, the one cell left out on an
// even x even grid, is then a free neighbour of c with no free neighbour.
#include "search/FastSearch.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "search/Exception.h"
#include "search/Fatal.h"

namespace zenkora {
namespace {

// The grid inside a border of blocked cells, so that no neighbour is ever
// out of bounds: cell (x, y) is (y + 1) * kStride + x + 1.
constexpr int kStride = kMaxSide + 2;
constexpr int kCells = kStride * kStride;

// Right, down, left, up: the recursive search's order.
constexpr std::array<int, 4> kStep = {1, kStride, -1, -kStride};
constexpr std::array<int, 4> kDx = {1, 0, -1, 0};
constexpr std::array<int, 4> kDy = {0, 1, 0, -1};

// The eight cells around a cell, clockwise from above; the even ones are
// its neighbours, the odd ones the corners between them.
constexpr std::array<int, 8> kRing = {-kStride, -kStride + 1, 1,  kStride + 1,
                                      kStride,  kStride - 1,  -1, -kStride - 1};

// For each pattern of free cells around a cell (bit i for kRing[i]), the
// number of groups its free neighbours form when joined only through the
// corner cells between them.
constexpr std::array<std::uint8_t, 256> MakeRingGroups() {
  std::array<std::uint8_t, 256> groups{};
  for (int mask = 0; mask < 256; ++mask) {
    int ends = 0;
    bool any = false;
    for (int i = 0; i < 8; i += 2) {
      if (!(mask >> i & 1)) continue;
      any = true;
      const bool joined = (mask >> (i + 1) & 1) && (mask >> ((i + 2) % 8) & 1);
      if (!joined) ++ends;
    }
    // Four neighbours joined all round have no end but make one group.
    groups[mask] = static_cast<std::uint8_t>(ends > 0 ? ends : any ? 1 : 0);
  }
  return groups;
}
constexpr std::array<std::uint8_t, 256> kRingGroups = MakeRingGroups();

// For each pattern of free cells around a cell, its free neighbours as
// moves, bit d for kStep[d].
constexpr std::array<std::uint8_t, 256> MakeRingMoves() {
  // kStep[d] is kRing[kRingOfStep[d]].
  constexpr int kRingOfStep[4] = {2, 4, 6, 0};
  std::array<std::uint8_t, 256> moves{};
  for (int mask = 0; mask < 256; ++mask)
    for (int d = 0; d < 4; ++d)
      if (mask >> kRingOfStep[d] & 1) moves[mask] = static_cast<std::uint8_t>(moves[mask] | 1 << d);
  return moves;
}
constexpr std::array<std::uint8_t, 256> kRingMoves = MakeRingMoves();

class Walker {
 public:
  Walker(int rows, int columns, int moveCount, PathSink& sink, const FastRules& rules)
      : sink_(sink), rules_(rules), moveCount_(moveCount),
        even_(rows % 2 == 0 && columns % 2 == 0) {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) {
        free_[Cell(x, y)] = 1;
        colour_[Cell(x, y)] = static_cast<std::uint8_t>((x + y) % 2);
      }
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        for (int step : kStep) deg_[Cell(x, y)] += free_[Cell(x, y) + step];
    end_ = Cell(columns - 1, rows - 1);
    // Every cell but the end has two ways in at the start, so no check is
    // owed for the first head.
    Take(Cell(0, 0));
  }

  // Starts the listing at the path of points 0..moveCount of X and Y, as if
  // every path before it had been listed. REQUIRES: it is a path of the
  // grid.
  void ResumeFrom(const PathArray& X, const PathArray& Y) {
    for (int i = 1; i <= moveCount_; ++i)
      for (int d = 0; d < 4; ++d)
        if (X[i] - X[i - 1] == kDx[d] && Y[i] - Y[i - 1] == kDy[d]) resume_[i] = static_cast<std::uint8_t>(d);
    resuming_ = true;
  }

  RunTally Run() {
    if (moveCount_ == 0) {
      // One cell: the start is already the end.
      ++solutions_;
      sink_.Solution(X_, Y_, 0);
    } else {
      const int start = Cell(0, 0);
      Around around;
      if (Look(start, 0, RingMask(start), around)) Follow(start, 0, around);
    }
    // The rules never refuse a path, so a listing that starts at one reaches
    // it unless stopped first.
    ZENKORA_CHECK(!resuming_ || stopped_ || moveCount_ == 0, "the fast search's rules refused a path");
    return RunTally{steps_, stopped_};
  }

 private:
  static int Cell(int x, int y) { return (y + 1) * kStride + x + 1; }

  // What the rules make of the free neighbours of a head, found once when it
  // arrives and used for each move it then tries.
  struct Around {
    // The moves to try, bit d for kStep[d]: to every free neighbour, or to
    // the one the head must enter.
    unsigned moves = 0;
    // The end is a neighbour that only the head leads into.
    bool endCut = false;
    // The other neighbours left with fewer than two ways in once the head
    // moves elsewhere.
    int weakCount = 0;
    std::array<int, 4> weak;
  };

  // The head is point n of a partial path that passed the rules.
  void Follow(int head, int n, const Around& around) {
    if (rules_.Followed) {
      Settle(n);
      rules_.Followed(X_, Y_, n);
    }
    unsigned moves = around.moves;
    if (resuming_) {
      // The start's own move: those tried before it led to paths listed
      // before it.
      const int d = resume_[n + 1];
      ZENKORA_CHECK((moves >> d) & 1, "the fast search's rules refused a path");
      moves &= ~0u << d;
    }
    for (; moves != 0; moves &= moves - 1) {
      const int d = std::countr_zero(moves);
      Try(head + kStep[d], n, d, around);
      if (stopped_) return;
    }
  }

  void Try(int next, int n, int d, const Around& around) {
    ++steps_;
    if (steps_ % kKeepAliveInterval == 0 &&
        sink_.KeepAlive(RunProgress{steps_, solutions_})) {
      stopped_ = true;
      return;
    }
    const int m = n + 1;
    move_[m] = static_cast<std::uint8_t>(d);
    if (m < settled_) settled_ = m;
    if (m == moveCount_) {
      if (next == end_) {
        ++solutions_;
        Settle(m);
        sink_.Solution(X_, Y_, m);
        // The first path handed out when resuming is the start: the rest
        // of the listing follows it.
        resuming_ = false;
      }
      return;
    }
    if (rules_.EndLast && next == end_) return;
    if (rules_.Degree && next == skip_) return;

    const int skip = skip_;
    const int lone = lone_;
    if (KeepsWaysIn(around, next)) {
      Take(next);
      const int ring = RingMask(next);
      Around ahead;
      if (StaysConnected(next, ring) && Look(next, m, ring, ahead)) Follow(next, m, ahead);
      Give(next);
    }
    skip_ = skip;
    lone_ = lone;
  }

  // Written out step by step, as these run for every node.
  void Take(int c) {
    free_[c] = 0;
    --deg_[c + kStep[0]];
    --deg_[c + kStep[1]];
    --deg_[c + kStep[2]];
    --deg_[c + kStep[3]];
  }
  void Give(int c) {
    ++deg_[c + kStep[0]];
    ++deg_[c + kStep[1]];
    ++deg_[c + kStep[2]];
    ++deg_[c + kStep[3]];
    free_[c] = 1;
  }
  // Works out points settled_..n of X_ and Y_ from the moves.
  void Settle(int n) {
    for (int i = settled_; i <= n; ++i) {
      X_[i] = X_[i - 1] + kDx[move_[i]];
      Y_[i] = Y_[i - 1] + kDy[move_[i]];
    }
    settled_ = n + 1;
  }

  // Which of the eight cells around c are free, bit i for kRing[i].
  int RingMask(int c) const {
    const std::uint8_t* f = free_.data() + c;
    return f[kRing[0]] | f[kRing[1]] << 1 | f[kRing[2]] << 2 | f[kRing[3]] << 3 |
           f[kRing[4]] << 4 | f[kRing[5]] << 5 | f[kRing[6]] << 6 | f[kRing[7]] << 7;
  }

  // The head moves to next: its other free neighbours keep the ways in they
  // had (next is not a neighbour of theirs), less the head's.
  bool KeepsWaysIn(const Around& around, int next) {
    if (!rules_.Degree) return true;
    if (around.endCut && next != end_) return false;
    for (int i = 0; i < around.weakCount; ++i)
      if (around.weak[i] != next && !LeaveOut(around.weak[i])) return false;
    return true;
  }

  // e can no longer be passed through: it must be the one cell left out.
  bool LeaveOut(int e) {
    if (!even_) return false;
    if (rules_.SkipColour && colour_[e] != 1) return false;
    if (skip_ >= 0 && skip_ != e) return false;
    skip_ = e;
    return true;
  }

  // c has just been taken; ring is RingMask(c).
  bool StaysConnected(int c, int ring) {
    if (!rules_.Connected) return true;
    const int groups = kRingGroups[ring];
    if (groups < 2) return true;
    // Each group now lies in a part of its own. Only the cell left out may
    // lie apart from the end: one of two groups, a cell with no free
    // neighbour, while no other cell lies apart.
    if (!even_ || groups > 2 || lone_ >= 0 || !free_[end_]) return false;
    for (int step : kStep) {
      const int e = c + step;
      if (free_[e] && e != end_ && deg_[e] == 0) {
        if (skip_ >= 0 && skip_ != e) return false;
        lone_ = e;
        return true;
      }
    }
    return false;
  }

  // Sizes up the free neighbours of the head, point m, ring its RingMask;
  // false when they cannot all be entered in time.
  bool Look(int head, int m, int ring, Around& around) {
    int count = 0;
    int forced = 0;
    around.moves = kRingMoves[ring];
    for (unsigned moves = around.moves; moves != 0; moves &= moves - 1) {
      const int d = std::countr_zero(moves);
      const int e = head + kStep[d];
      if (e == end_) {
        if (deg_[e] == 0) {
          around.endCut = true;
          // Only the head leads into the end: it must be the next move,
          // and the last.
          if (rules_.Forced && m + 1 < moveCount_) return false;
        }
        continue;
      }
      if (deg_[e] < 2) around.weak[around.weakCount++] = e;
      if (deg_[e] == 1) {
        ++count;
        forced = d;
      }
    }
    if (!rules_.Forced) return true;
    // When both sides are even and no cell is left out yet, one of them may
    // be; the head's neighbours all have the colour opposite the head's.
    const int spare = even_ && skip_ < 0 && (!rules_.SkipColour || colour_[head] == 0) ? 1 : 0;
    if (count > 1 + spare) return false;
    if (count == 1 && spare == 0) around.moves = 1u << forced;
    return true;
  }

  PathSink& sink_;
  const FastRules& rules_;
  const int moveCount_;
  const bool even_;
  int end_ = 0;
  // The free cell that must be left out, once one is known, or -1.
  int skip_ = -1;
  // The one free cell split off from the end, or -1: on an even x even grid
  // it may lie apart, to be left out.
  int lone_ = -1;
  std::array<std::uint8_t, kCells> free_{};
  std::array<std::int8_t, kCells> deg_{};
  std::array<std::uint8_t, kCells> colour_{};
  // The move to each point of the path, as an index into kStep.
  std::array<std::uint8_t, kMaxPoints> move_{};
  // Points 0..settled_ - 1 of X_ and Y_ follow the moves; they are brought
  // up to date only when the path is handed out.
  int settled_ = 1;
  PathArray X_{};
  PathArray Y_{};
  // The moves of the path a listing starts at, while it walks to it.
  std::array<std::uint8_t, kMaxPoints> resume_{};
  bool resuming_ = false;
  std::uint64_t steps_ = 0;
  std::int64_t solutions_ = 0;
  bool stopped_ = false;
};

}  // namespace

RunTally FastSearch(int rows, int columns, PathSink& sink) {
  return FastSearch(rows, columns, sink, FastRules{});
}

RunTally FastSearch(int rows, int columns, PathSink& sink, const FastRules& rules) {
  CheckGridSize(rows, columns);
  return Walker(rows, columns, MoveCountOf(rows, columns), sink, rules).Run();
}

RunTally FastSearchFrom(int rows, int columns, const PathArray& X, const PathArray& Y, PathSink& sink,
                        const FastRules& rules) {
  CheckGridSize(rows, columns);
  const int moves = MoveCountOf(rows, columns);
  // A path of the grid: from the start, a move at a time, never twice on a
  // cell, to the end.
  std::vector<bool> taken(static_cast<std::size_t>(rows) * columns, false);
  bool path = X[0] == 0 && Y[0] == 0 && X[moves] == columns - 1 && Y[moves] == rows - 1;
  for (int i = 0; path && i <= moves; ++i) {
    path = X[i] >= 0 && Y[i] >= 0 && X[i] < columns && Y[i] < rows && !taken[Y[i] * columns + X[i]] &&
           (i == 0 || std::abs(X[i] - X[i - 1]) + std::abs(Y[i] - Y[i - 1]) == 1);
    if (path) taken[Y[i] * columns + X[i]] = true;
  }
  if (!path) throw Exception("The listing cannot start there: it is no path of the %1 x %2 grid.", rows, columns);
  Walker walker(rows, columns, moves, sink, rules);
  walker.ResumeFrom(X, Y);
  return walker.Run();
}

}  // namespace zenkora
