#include "count/FrontierLayer.h"

#include <algorithm>
#include <utility>

namespace zenkora::frontier {

Grid MakeGrid(int rows, int columns) {
  Grid g;
  g.Transposed = columns > rows;
  g.Width = g.Transposed ? rows : columns;
  g.Height = g.Transposed ? columns : rows;
  g.Skip = rows % 2 == 0 && columns % 2 == 0;
  return g;
}

LayerShape ShapeBefore(const Grid& g, int cell) {
  const int w = g.Width;
  const int h = g.Height;
  const bool finished = cell == g.Cells();
  // After the last cell the frontier is that before a cell past the end of
  // the last row.
  const int r = finished ? h - 1 : cell / w;
  const int c = finished ? w : cell % w;
  LayerShape s;
  s.Width = w;
  s.Skip = g.Skip;
  for (int i = 0; i <= w; ++i) {
    // The cell a plug comes from: (i, r) left of c, (c - 1, r) at c, and
    // (i - 1, r - 1) right of it; the start's edge comes from (-1, 0).
    const int colour = (i == c ? c - 1 + r : i + r) & 1;
    s.Sign[i] = static_cast<std::int8_t>(colour == 0 ? 1 : -1);
    bool plug = true;
    if (r == 0 && i > c) plug = false;           // above the first row
    if (c == 0 && i == 0) plug = cell == 0;      // left of a row: only the start's edge
    if (r == h - 1 && i < c) plug = finished && i == w - 1;  // below the last row: the end's edge
    if (finished && i == w) plug = false;        // right of the last cell
    s.Plug[i] = plug;
  }
  // Each cell passed has two edges; the start's edge adds one to the other
  // colour, and a left-out cell, of the other colour, gives back two (the
  // flag's -2 in the balance).
  const int rowSurplus = w % 2 == 1 ? r % 2 : 0;  // start's colour minus the other's, in rows 0..r-1
  const int cellsInRow = finished ? w : c;
  const int partSurplus = cellsInRow % 2 == 1 ? (r % 2 == 0 ? 1 : -1) : 0;
  s.Balance = 2 * (rowSurplus + partSurplus) - 1;
  // The down and right plugs of the cell just passed.
  if (c > 0) s.Pair = c - 1;
  return s;
}

Word StartWord() { return WithPlug(0, 0, kClose); }

Word FinishedWord(const Grid& g) {
  return WithPlug(g.Skip ? kSkipBit : 0, g.Width - 1, kClose);
}

LayerIndex::LayerIndex(const LayerShape& shape, Reading reading)
    : shape_(shape), reading_(reading) {
  const int w = shape.Width;
  const bool left = reading == Reading::LeftFirst;
  slots_.push_back(Slot{});
  slotStarting_.fill(-1);
  for (int i = 0; i <= w; ++i) {
    const int p = left ? i : w - i;
    const bool paired = shape.Pair >= 0 && (p == shape.Pair || p == shape.Pair + 1);
    if (paired && p == (left ? shape.Pair + 1 : shape.Pair)) continue;  // read with its pair
    Slot k{p, -1};
    if (paired) k.Second = left ? p + 1 : p - 1;
    slotStarting_[p] = static_cast<int>(slots_.size());
    slots_.push_back(k);
  }
  const int slots = Slots();
  // Read from the left the depth starts at 1 and must come back to 0 over
  // W + 1 positions, from the right it starts at 0 and ends at 1: either
  // way it stays below W / 2 + 2.
  heights_ = w / 2 + 3;
  balanceOffset_ = w + 3;
  balances_ = 2 * balanceOffset_ + 1;
  endHeight_ = left ? 0 : 1;
  completions_.assign(static_cast<std::size_t>(slots + 1) * heights_ * balances_, 0);
  auto at = [&](int t, int h, int b) -> std::uint64_t& {
    return completions_[(static_cast<std::size_t>(t) * heights_ + h) * balances_ + b];
  };
  at(slots, endHeight_, BalanceIndex(shape.Balance)) = 1;
  for (int t = slots - 1; t >= 0; --t)
    for (int h = 0; h < heights_; ++h)
      for (int b = 0; b < balances_; ++b) {
        std::uint64_t n = 0;
        for (int s = 0; s < Codes(t); ++s) {
          WalkState next{h, b - balanceOffset_};
          if (Step(t, s, next)) n += Completions(t + 1, next);
        }
        at(t, h, b) = n;
      }
}

bool LayerIndex::Contains(Word w) const {
  WalkState at = Start();
  for (int t = 0; t < Slots(); ++t)
    if (!Step(t, SymbolAt(w, t), at)) return false;
  return at.Height == endHeight_ && at.Balance == shape_.Balance;
}

void LayerIndex::PrepareFinds() {
  smaller_.assign(static_cast<std::size_t>(Slots()) * heights_ * balances_ * 9, 0);
  for (int t = 0; t < Slots(); ++t)
    for (int h = 0; h < heights_; ++h)
      for (int b = 0; b < balances_; ++b) {
        std::uint64_t below = 0;
        for (int s = 0; s < Codes(t); ++s) {
          smaller_[((static_cast<std::size_t>(t) * heights_ + h) * balances_ + b) * 9 + s] = below;
          WalkState x{h, b - balanceOffset_};
          if (Step(t, s, x)) below += Completions(t + 1, x);
        }
      }
}

bool LayerIndex::Find(Word w, std::uint64_t& rank) const {
  if (smaller_.empty()) {
    if (!Contains(w)) return false;
    rank = Rank(w);
    return true;
  }
  rank = 0;
  WalkState at = Start();
  for (int t = 0; t < Slots(); ++t) {
    const int s = SymbolAt(w, t);
    const int b = BalanceIndex(at.Balance);
    if (b < 0 || b >= balances_) return false;
    rank += smaller_[((static_cast<std::size_t>(t) * heights_ + at.Height) * balances_ + b) * 9 + s];
    if (!Step(t, s, at)) return false;
  }
  return at.Height == endHeight_ && at.Balance == shape_.Balance;
}

std::uint64_t LayerIndex::Rank(Word w) const {
  std::uint64_t rank = 0;
  WalkState at;
  PrefixRank(w, Slots(), rank, at);
  return rank;
}

bool LayerIndex::PrefixRank(Word w, int m, std::uint64_t& rank, WalkState& after) const {
  rank = 0;
  WalkState at = Start();
  for (int t = 0; t < m; ++t) {
    const int s = SymbolAt(w, t);
    for (int smaller = 0; smaller < s; ++smaller) {
      WalkState x = at;
      if (Step(t, smaller, x)) rank += Completions(t + 1, x);
    }
    if (!Step(t, s, at)) return false;
  }
  after = at;
  return true;
}

std::uint64_t LayerIndex::SuffixRank(Word w, int m, WalkState at) const {
  std::uint64_t rank = 0;
  for (int t = m; t < Slots(); ++t) {
    const int s = SymbolAt(w, t);
    for (int smaller = 0; smaller < s; ++smaller) {
      WalkState x = at;
      if (Step(t, smaller, x)) rank += Completions(t + 1, x);
    }
    Step(t, s, at);
  }
  return rank;
}

LayerSizes SizesOf(const Grid& g) {
  LayerSizes sizes;
  std::vector<std::pair<LayerShape, std::uint64_t>> seen;
  for (int cell = 0; cell <= g.Cells(); ++cell) {
    const LayerShape shape = ShapeBefore(g, cell);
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
