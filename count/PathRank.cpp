#include "count/PathRank.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>
#include <vector>

#include "count/LayerSweep.h"
#include "search/Exception.h"
#include "search/Fatal.h"
#include "search/MoveLetters.h"
#include "search/NumberText.h"

namespace zenkora {

using namespace frontier;

namespace {

// The recursive search's moves, in the order it tries them.
struct Move {
  int Dx;
  int Dy;
  char Letter;
};
constexpr std::array<Move, 4> kMoves = {{{1, 0, 'R'}, {0, 1, 'D'}, {-1, 0, 'L'}, {0, -1, 'U'}}};

// The base G layers are kept for the next walk when they take no more than
// this; past it a walk that follows another works them out again.
constexpr std::uint64_t kKeptBaseBytes = 64u << 20;

}  // namespace

// One grid's ranker: the sweep of its layers, the layers kept, and the
// edges of the walk so far. Forward layers (the ways from the start into
// each state, "F") are kept before cells up to the head; backward layers
// (the ways from each state to the end, "G") after it.
struct PathRanker::Walk {
  int Rows = 0;
  int Columns = 0;
  int Moves = 0;
  std::unique_ptr<LayerSweep> Sweep;
  CountOptions Options;
  bool Stopped = false;
  PathCount Total = 0;

  // A kept layer: its numbers are those of the current masks.
  struct Kept {
    WideLayerPtr Layer;
    bool RowStart = false;
  };
  std::vector<Kept> Forward;
  std::vector<Kept> Backward;
  // The rows' G layers for the empty walk, kept while small.
  std::vector<WideLayerPtr> Base;
  bool BaseKept = false;
  bool Fresh = true;  // Backward holds the empty walk's layers

  // The tags each cell allows: every tag for a cell the walk has not left,
  // its own edges for one it has.
  std::vector<std::uint32_t> Masks;

  const Grid& G() const { return Sweep->G(); }
  int W() const { return G().Width; }

  WideLayerPtr Copy(const WideLayer& layer) {
    WideLayerPtr copy = Sweep->NewLayer();
    copy->Cell = layer.Cell;
    copy->Order = layer.Order;
    const std::uint64_t states = Sweep->States(layer);
    std::copy(layer.Numbers.Data(), layer.Numbers.Data() + states * WideNumbers::Stride(), copy->Numbers.Data());
    return copy;
  }

  // The reading a kept layer is held in: the one its next step needs, the
  // cell's for a forward layer, the cell before's for a backward one.
  Reading ForwardReading(int cell) const { return ReadingFor(G(), std::min(cell, G().Cells() - 1)); }
  Reading BackwardReading(int cell) const { return ReadingFor(G(), std::max(cell - 1, 0)); }

  WideLayerPtr InReading(WideLayerPtr layer, Reading order) {
    WideLayerPtr moved = Sweep->Reordered(*layer, order);
    if (!moved) return layer;
    Sweep->Recycle(std::move(layer));
    return moved;
  }

  bool KeepAlive(int cell, int cells) const {
    return Options.KeepAlive && Options.KeepAlive(CountProgress{cell, cells});
  }

  // Works out the rows' G layers for the empty walk, from the end back.
  // False when stopped.
  bool BuildBase(bool reportCells) {
    const int cells = G().Cells();
    std::vector<WideLayerPtr> rows(G().Height + 1);
    WideLayerPtr cur = Sweep->Finished();
    for (int cell = cells; cell > 0; --cell) {
      if (reportCells && KeepAlive(cells - cell, cells)) return false;
      if (cell % W() == 0) rows[cell / W()] = Copy(*cur);
      WideLayerPtr next = Sweep->Backward(*cur, kEveryTag);
      Sweep->Recycle(std::move(cur));
      cur = InReading(std::move(next), BackwardReading(cell - 1));
    }
    Total = Sweep->At(*cur, Sweep->Plans().Rules().Root());
    rows[0] = std::move(cur);
    Backward.clear();
    for (WideLayerPtr& row : rows) Backward.push_back(Kept{std::move(row), true});
    std::uint64_t bytes = 0;
    for (const Kept& k : Backward) bytes += k.Layer->Numbers.Words() * sizeof(std::uint64_t);
    BaseKept = bytes <= kKeptBaseBytes;
    if (BaseKept)
      for (const Kept& k : Backward) Base.push_back(Copy(*k.Layer));
    Fresh = true;
    return true;
  }

  // Back to the empty walk.
  void Reset() {
    Masks.assign(G().Cells(), kEveryTag);
    for (Kept& k : Forward) Sweep->Recycle(std::move(k.Layer));
    Forward.clear();
    Forward.push_back(Kept{Sweep->Root(), true});
    if (!Fresh) {
      for (Kept& k : Backward) Sweep->Recycle(std::move(k.Layer));
      Backward.clear();
      if (BaseKept) {
        for (const WideLayerPtr& row : Base) Backward.push_back(Kept{Copy(*row), true});
      } else {
        BuildBase(false);
      }
      Fresh = true;
    }
  }

  // Drops the kept layers that the fixing of cell h's edges changes: the
  // forward ones past it, the backward ones up to it.
  void Fix(int h, std::uint32_t tag) {
    Masks[h] = 1u << tag;
    Fresh = false;
    auto drop = [&](std::vector<Kept>& kept, auto stale) {
      for (Kept& k : kept)
        if (stale(k.Layer->Cell)) Sweep->Recycle(std::move(k.Layer));
      kept.erase(std::remove_if(kept.begin(), kept.end(), [](const Kept& k) { return !k.Layer; }), kept.end());
    };
    drop(Forward, [&](int cell) { return cell > h; });
    drop(Backward, [&](int cell) { return cell <= h; });
  }

  // Keeps a layer; of those not at a row's start only the newest.
  const WideLayer& Keep(std::vector<Kept>& kept, WideLayerPtr layer) {
    const bool rowStart = layer->Cell % W() == 0;
    if (!rowStart) {
      for (Kept& k : kept)
        if (!k.RowStart) Sweep->Recycle(std::move(k.Layer));
      kept.erase(std::remove_if(kept.begin(), kept.end(), [](const Kept& k) { return !k.Layer; }), kept.end());
    }
    kept.push_back(Kept{std::move(layer), rowStart});
    return *kept.back().Layer;
  }

  // F before cell `to`, in that cell's reading.
  const WideLayer& ForwardTo(int to) {
    const Kept* from = nullptr;
    for (const Kept& k : Forward)
      if (k.Layer->Cell <= to && (!from || k.Layer->Cell > from->Layer->Cell)) from = &k;
    ZENKORA_CHECK(from, "no forward layer before the head");
    if (from->Layer->Cell == to) return *from->Layer;
    const WideLayer* cur = from->Layer.get();
    WideLayerPtr owned;
    for (int cell = from->Layer->Cell; cell < to; ++cell) {
      WideLayerPtr next = Sweep->Forward(*cur, Masks[cell]);
      Sweep->Recycle(std::move(owned));
      owned = InReading(std::move(next), ForwardReading(cell + 1));
      cur = owned.get();
      if ((cell + 1) % W() == 0 && cell + 1 < to) {
        // The rows passed are kept: the cell kept as the head's last place
        // comes after them, and `from` stays where it is.
        Forward.push_back(Kept{std::move(owned), true});
        cur = Forward.back().Layer.get();
        from = nullptr;
      }
    }
    return Keep(Forward, std::move(owned));
  }

  // G after cell `to` - 1 (the layer before cell `to`), in the reading of
  // cell to - 1.
  const WideLayer& BackwardTo(int to) {
    const Kept* from = nullptr;
    for (const Kept& k : Backward)
      if (k.Layer->Cell >= to && (!from || k.Layer->Cell < from->Layer->Cell)) from = &k;
    ZENKORA_CHECK(from, "no backward layer after the head");
    if (from->Layer->Cell == to) return *from->Layer;
    const WideLayer* cur = from->Layer.get();
    WideLayerPtr owned;
    for (int cell = from->Layer->Cell; cell > to; --cell) {
      WideLayerPtr next = Sweep->Backward(*cur, Masks[cell - 1]);
      Sweep->Recycle(std::move(owned));
      owned = InReading(std::move(next), BackwardReading(cell - 1));
      cur = owned.get();
      if ((cell - 1) % W() == 0 && cell - 1 > to) {
        Backward.push_back(Kept{std::move(owned), true});
        cur = Backward.back().Layer.get();
        from = nullptr;
      }
    }
    return Keep(Backward, std::move(owned));
  }

  // The frontier's tag bit for the edge from cell (x, y) of the real grid
  // along move m.
  std::uint8_t EdgeBit(const Move& m) const {
    const int dx = G().Transposed ? m.Dy : m.Dx;
    const int dy = G().Transposed ? m.Dx : m.Dy;
    return dx > 0 ? kGoesRight : dy > 0 ? kGoesDown : dx < 0 ? kFromLeft : kFromAbove;
  }

  // Walks the path chosen move by move: at each point `choose` is handed the
  // moves open there, in the search's order, and a way to count the
  // completions of each, and returns the one taken. False when stopped.
  template <class Choose>
  bool Run(PathArray& X, PathArray& Y, Choose&& choose) {
    Reset();
    std::vector<bool> taken(static_cast<std::size_t>(Rows) * Columns, false);
    int x = 0, y = 0;
    X[0] = 0;
    Y[0] = 0;
    taken[0] = true;
    std::uint8_t back = 0;  // the edge back to the point before, as a tag bit
    for (int step = 0; step < Moves; ++step) {
      if (KeepAlive(step, Moves)) return false;
      std::array<int, 4> open{};
      int opens = 0;
      for (int m = 0; m < 4; ++m) {
        const int nx = x + kMoves[m].Dx, ny = y + kMoves[m].Dy;
        if (nx >= 0 && ny >= 0 && nx < Columns && ny < Rows && !taken[ny * Columns + nx]) open[opens++] = m;
      }
      const int h = G().CellOf(x, y);
      const WideLayer* before = nullptr;
      const WideLayer* after = nullptr;
      auto completions = [&](int m) {
        if (!before) {
          before = &ForwardTo(h);
          after = &BackwardTo(h + 1);
        }
        const auto tag = static_cast<std::uint8_t>(back | EdgeBit(kMoves[m]));
        return Sweep->Join(*before, h, 1u << tag, *after);
      };
      const int m = choose(step, open.data(), opens, completions);
      Fix(h, static_cast<std::uint8_t>(back | EdgeBit(kMoves[m])));
      x += kMoves[m].Dx;
      y += kMoves[m].Dy;
      taken[y * Columns + x] = true;
      X[step + 1] = x;
      Y[step + 1] = y;
      back = EdgeBit(kMoves[(m + 2) % 4]);
    }
    return true;
  }
};

PathRanker::PathRanker(int rows, int columns, const CountOptions& options) : walk_(std::make_unique<Walk>()) {
  CheckGridSize(rows, columns);
  Walk& w = *walk_;
  w.Rows = rows;
  w.Columns = columns;
  w.Moves = MoveCountOf(rows, columns);
  w.Options = options;
  try {
    w.Sweep = std::make_unique<LayerSweep>(PathRules::Corner(rows, columns), options.Threads);
    w.Stopped = !w.BuildBase(true);
  } catch (const std::bad_alloc&) {
    throw Exception("Numbering the paths of %1 ran out of memory.", SizeText(rows, columns));
  }
}

PathRanker::~PathRanker() = default;
PathRanker::PathRanker(PathRanker&&) noexcept = default;
PathRanker& PathRanker::operator=(PathRanker&&) noexcept = default;

bool PathRanker::Stopped() const { return walk_->Stopped; }

PathCount PathRanker::Total() const { return walk_->Stopped ? 0 : walk_->Total; }

bool PathRanker::Unrank(PathCount n, PathArray& X, PathArray& Y) {
  Walk& w = *walk_;
  ZENKORA_CHECK(!w.Stopped, "Unrank on a stopped ranker");
  if (w.Total == 0) throw Exception("There is no path %1 of %2: it has no paths.", ToDecimal(n), SizeText(w.Rows, w.Columns));
  if (n == 0 || n > w.Total)
    throw Exception("There is no path %1 of %2: its paths are numbered 1 to %3.", ToDecimal(n),
                    SizeText(w.Rows, w.Columns), ToDecimal(w.Total));
  // The paths before the one sought, among the completions of the walk so
  // far.
  PathCount before = n - 1;
  try {
    return w.Run(X, Y, [&](int, const int* open, int opens, auto&& completions) {
      // The last open move's block is what is left: no need to count it.
      for (int i = 0; i + 1 < opens; ++i) {
        const PathCount block = completions(open[i]);
        if (before < block) return open[i];
        before -= block;
      }
      ZENKORA_CHECK(opens > 0, "a numbered path runs into a dead end");
      return open[opens - 1];
    });
  } catch (const std::bad_alloc&) {
    throw Exception("Numbering the paths of %1 ran out of memory.", SizeText(w.Rows, w.Columns));
  }
}

std::optional<PathCount> PathRanker::Rank(const std::string& moves) {
  Walk& w = *walk_;
  ZENKORA_CHECK(!w.Stopped, "Rank on a stopped ranker");
  // The letters first: a walk that counts only to find them wrong would
  // waste minutes on the largest grids.
  const std::string grid = SizeText(w.Rows, w.Columns);
  std::vector<int> chosen;
  {
    std::vector<bool> taken(static_cast<std::size_t>(w.Rows) * w.Columns, false);
    taken[0] = true;
    int x = 0, y = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const std::string at = std::to_string(i + 1);
      const auto m = std::find_if(kMoves.begin(), kMoves.end(), [&](const Move& k) { return k.Letter == moves[i]; });
      if (m == kMoves.end())
        throw Exception("The letters are no path: move %1 is '%2', not R, D, L or U.", at, std::string(1, moves[i]));
      x += m->Dx;
      y += m->Dy;
      if (x < 0 || y < 0 || x >= w.Columns || y >= w.Rows)
        throw Exception("The letters are no path of %1: move %2 (%3) leaves the grid.", grid, at, std::string(1, m->Letter));
      if (taken[y * w.Columns + x])
        throw Exception("The letters are no path of %1: move %2 (%3) enters a cell the path has already taken.", grid,
                        at, std::string(1, m->Letter));
      taken[y * w.Columns + x] = true;
      chosen.push_back(static_cast<int>(m - kMoves.begin()));
    }
    if (static_cast<int>(moves.size()) != w.Moves)
      throw Exception("The letters are no path of %1: they make %2 moves, and its paths make %3.", grid,
                      static_cast<int>(moves.size()), w.Moves);
    if (x != w.Columns - 1 || y != w.Rows - 1)
      throw Exception("The letters are no path of %1: they end in cell (%2, %3), not in the bottom-right corner.",
                      grid, x, y);
  }
  PathCount before = 0;
  PathArray X{}, Y{};
  try {
    const bool done = w.Run(X, Y, [&](int step, const int* open, int opens, auto&& completions) {
      const int m = chosen[step];
      for (int i = 0; i < opens && open[i] != m; ++i) before += completions(open[i]);
      return m;
    });
    if (!done) return std::nullopt;
  } catch (const std::bad_alloc&) {
    throw Exception("Numbering the paths of %1 ran out of memory.", grid);
  }
  return before + 1;
}

std::string Unrank(int rows, int columns, PathCount n) {
  PathRanker ranker(rows, columns);
  PathArray X{}, Y{};
  ranker.Unrank(n, X, Y);
  return MoveLetters(X, Y, MoveCountOf(rows, columns));
}

PathCount Rank(int rows, int columns, const std::string& moves) { return *PathRanker(rows, columns).Rank(moves); }

}  // namespace zenkora
