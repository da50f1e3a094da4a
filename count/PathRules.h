// What the frontier program counts, apart from how it counts: the rules say
// which cells a path passes, where its two ends lie and which cells it may
// not enter; the engine (FrontierLayer, FrontierStep, GridPlans, FrontierRun)
// runs any rules cell by cell without knowing what they describe, as
// TdZdd's DdSpec gives a root and the children of a node to one engine.
//
// A path here runs from a first end cell to the bottom-right corner, through
// every cell not removed, or every such cell but one when both sides of the
// grid are even (as the searches' paths do). The searches' own paths start
// in the top-left corner with nothing removed (Corner); the paths that
// complete a partial path start at its head, with the cells it took removed
// (From). Those are as many as the searches' paths that take the partial
// path's edges, which is how PathRank.h counts them: a cell held to its
// edges narrows the successors a plan already has (Link::Tag), where a
// removed cell would change the shape of every layer after it.
#pragma once

#include <cstdint>
#include <vector>

#include "count/FrontierLayer.h"

namespace zenkora::frontier {

// What a cell is to a path.
enum class CellKind : std::uint8_t {
  Passed,   // entered and left again, or (at most one such) left out
  End,      // one of the path's two ends: one edge
  Alone,    // the path's one cell, both of its ends: no edge
  Removed,  // never entered
};

// What a cell's step needs to know.
struct CellRule {
  int Column = 0;
  CellKind Kind = CellKind::Passed;
  bool Down = false;     // an edge may go down
  bool Right = false;    // an edge may go right
  bool MaySkip = false;  // this cell may be the one left out
  bool RowEnd = false;   // the last cell of a row but the last: words shift for the next row
  Word Mask = 0;         // the bits of positions 0..W
  int FreeEnd = kClose;  // how the free end a first End cell starts is written
  bool operator==(const CellRule&) const = default;
};

class PathRules {
 public:
  // The searches' paths on a rows x columns grid: from the top-left to the
  // bottom-right cell. The frontier runs along the narrower side, or along
  // the longer one (alongLongerSide, for checks of wide frontiers).
  // REQUIRES: 1 <= each side; the side the frontier runs along <= kMaxWidth.
  static PathRules Corner(int rows, int columns, bool alongLongerSide = false);
  // Paths from the cell in column x, row y to the bottom-right cell through
  // the cells not removed (removed[y * columns + x]). REQUIRES: as Corner;
  // neither end removed; removed empty or rows * columns long.
  static PathRules From(int rows, int columns, int x, int y, const std::vector<bool>& removed,
                        bool alongLongerSide = false);

  const Grid& G() const { return grid_; }
  int Cells() const { return grid_.Cells(); }
  // Both sides even: one cell is left out, and the finished word carries the
  // flag.
  bool Skip() const { return skip_; }
  const CellRule& Rule(int cell) const { return rules_[cell]; }
  // The frontier before cell `cell` (0..Cells()); Cells() gives the frontier
  // after the last cell, whose one state is the finished path.
  LayerShape ShapeBefore(int cell) const;
  // The one word before the first cell and the one after the last.
  Word Root() const { return 0; }
  Word Finished() const { return skip_ ? kSkipBit : 0; }

 private:
  PathRules() = default;

  Grid grid_;
  bool skip_ = false;
  bool skipFits_ = false;  // one cell of the right colour can be left out
  int skipShift_ = 2;
  int start_ = 0;  // the first end's cell, in the frontier's order
  int freeEnd_ = kClose;
  std::vector<CellKind> kinds_;
  std::vector<CellRule> rules_;
  // balance_[k]: the balance of the cells before k, each passed cell two
  // edges of its colour's sign, each end one.
  std::vector<int> balance_;
};

// The most states any layer holds, and the sum over all cells: a count's
// array size and its work. Layers that repeat row after row are worked out
// once.
struct LayerSizes {
  std::uint64_t Largest = 0;
  double Total = 0;
};
LayerSizes SizesOf(const PathRules& rules);

}  // namespace zenkora::frontier
