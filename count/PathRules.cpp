#include "count/PathRules.h"

#include <algorithm>
#include <utility>

#include "search/Fatal.h"

namespace zenkora::frontier {
namespace {

// +1 for the first corner's colour, -1 for the other.
int SignOf(int x, int y) { return (x + y) % 2 == 0 ? 1 : -1; }

}  // namespace

PathRules PathRules::Corner(int rows, int columns, bool alongLongerSide) {
  return From(rows, columns, 0, 0, {}, alongLongerSide);
}

PathRules PathRules::From(int rows, int columns, int x, int y, const std::vector<bool>& removed,
                          bool alongLongerSide) {
  PathRules p;
  Grid& g = p.grid_;
  g = MakeGrid(rows, columns);
  if (alongLongerSide) {
    std::swap(g.Width, g.Height);
    g.Transposed = !g.Transposed;
  }
  const int w = g.Width;
  const int cells = g.Cells();
  ZENKORA_CHECK(removed.empty() || removed.size() == static_cast<std::size_t>(cells),
                "removed cells of another grid");
  p.kinds_.assign(cells, CellKind::Passed);
  // The real grid's cells, to the frontier's order.
  for (int ry = 0; ry < rows; ++ry)
    for (int rx = 0; rx < columns; ++rx)
      if (!removed.empty() && removed[ry * columns + rx]) p.kinds_[g.CellOf(rx, ry)] = CellKind::Removed;
  p.start_ = g.CellOf(x, y);
  const int end = cells - 1;
  ZENKORA_CHECK(p.kinds_[p.start_] != CellKind::Removed && p.kinds_[end] != CellKind::Removed,
                "a path's end is removed");
  if (p.start_ == end) {
    p.kinds_[end] = CellKind::Alone;
  } else {
    p.kinds_[p.start_] = CellKind::End;
    p.kinds_[end] = CellKind::End;
  }
  // A fragment that leaves the first cell of all has the grid's border on
  // both sides and nothing can wrap around its end; elsewhere it can.
  p.freeEnd_ = p.start_ == 0 ? kClose : kEnd;

  // A path alternates colours, so the colours of the cells it takes differ
  // by half the sum of its ends' signs; the one cell an all-even grid leaves
  // out makes up the difference, which fixes its colour (the corners lack it
  // on the searches' grids).
  p.skip_ = rows % 2 == 0 && columns % 2 == 0;
  int surplus = 0;
  for (int k = 0; k < cells; ++k)
    if (p.kinds_[k] != CellKind::Removed) surplus += SignOf(k % w, k / w);
  const int ends = SignOf(p.start_ % w, p.start_ / w) + SignOf(end % w, end / w);
  const int leftOut = surplus - ends / 2;  // the sign of the cell left out, when it is one
  // When no one cell can make it up, the flag is never set and the finished
  // word, which carries it, is out of reach: no path.
  p.skipFits_ = p.skip_ && (leftOut == 1 || leftOut == -1);
  p.skipShift_ = -2 * leftOut;

  auto open = [&](int cx, int cy) {
    return cx >= 0 && cy >= 0 && cx < w && cy < g.Height && p.kinds_[cy * w + cx] != CellKind::Removed &&
           p.kinds_[cy * w + cx] != CellKind::Alone;
  };
  p.rules_.resize(cells);
  p.balance_.assign(cells + 1, 0);
  for (int k = 0; k < cells; ++k) {
    const int c = k % w;
    const int r = k / w;
    CellRule& s = p.rules_[k];
    s.Column = c;
    s.Kind = p.kinds_[k];
    const bool edges = open(c, r);
    s.Down = edges && open(c, r + 1);
    s.Right = edges && open(c + 1, r);
    s.MaySkip = p.skipFits_ && s.Kind == CellKind::Passed && SignOf(c, r) == leftOut;
    s.RowEnd = c == w - 1 && k != end;
    s.Mask = (Word{1} << (2 * (w + 1))) - 1;
    s.FreeEnd = p.freeEnd_;
    const int degree = s.Kind == CellKind::Passed ? 2 : s.Kind == CellKind::End ? 1 : 0;
    p.balance_[k + 1] = p.balance_[k] + degree * SignOf(c, r);
  }
  return p;
}

LayerShape PathRules::ShapeBefore(int cell) const {
  const int w = grid_.Width;
  const int h = grid_.Height;
  const bool finished = cell == Cells();
  // After the last cell the frontier is that before a cell past the end of
  // the last row.
  const int r = finished ? h - 1 : cell / w;
  const int c = finished ? w : cell % w;
  auto open = [&](int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= w || cy >= h) return false;
    const CellKind k = kinds_[cy * w + cx];
    return k != CellKind::Removed && k != CellKind::Alone;
  };
  LayerShape s;
  s.Width = w;
  s.Skip = skipFits_;
  s.SkipShift = skipShift_;
  s.FreeEnd = freeEnd_;
  for (int i = 0; i <= w; ++i) {
    // The edge at position i runs from cell (fx, fy), which is passed, to
    // (tx, ty), which is not.
    int fx, fy, tx, ty;
    if (i < c) {
      fx = i, fy = r, tx = i, ty = r + 1;
    } else if (i == c) {
      fx = c - 1, fy = r, tx = c, ty = r;
    } else {
      fx = i - 1, fy = r - 1, tx = i - 1, ty = r;
    }
    s.Plug[i] = open(fx, fy) && open(tx, ty);
    s.Sign[i] = static_cast<std::int8_t>(SignOf(fx, fy));
  }
  s.Balance = balance_[cell];
  // One free end lies on the frontier between the first end and the last;
  // the last end is the last cell.
  s.Ends = kinds_[start_] == CellKind::End && cell > start_ && !finished ? 1 : 0;
  // The down and right plugs of the cell just passed.
  if (c > 0) s.Pair = c - 1;
  return s;
}

LayerSizes SizesOf(const PathRules& rules) {
  LayerSizes sizes;
  std::vector<std::pair<LayerShape, std::uint64_t>> seen;
  for (int cell = 0; cell <= rules.Cells(); ++cell) {
    const LayerShape shape = rules.ShapeBefore(cell);
    auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == shape; });
    if (it == seen.end()) {
      seen.emplace_back(shape, LayerIndex(shape, Reading::LeftFirst).Size());
      it = seen.end() - 1;
    }
    sizes.Largest = std::max(sizes.Largest, it->second);
    sizes.Total += static_cast<double>(it->second);
  }
  return sizes;
}

}  // namespace zenkora::frontier
