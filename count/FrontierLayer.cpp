/*
 * Numbers a layer's valid words by counting how partial words can be finished, not by listing
 * them. The constructor lays out the slots in reading order and fills completions_ from the last
 * slot back to the first. Ranking walks a word from Start() and adds, at each slot, the
 * completions behind every smaller symbol. PrepareFinds stores those sums so that Find needs no
 * inner loop; until it has run, Find goes through Contains and Rank.
 */
#include "count/FrontierLayer.h"

namespace zenkora::frontier {

// 3 rows by 5 columns give Width 3, Height 5, transposed; a square grid is left as it is.
Grid MakeGrid(int rows, int columns) {
  Grid g;
  g.Transposed = columns > rows;
  g.Width = g.Transposed ? rows : columns;
  g.Height = g.Transposed ? columns : rows;
  return g;
}

LayerIndex::LayerIndex(const LayerShape& shape, Reading reading)
    : shape_(shape), reading_(reading) {
  const int w = shape.Width;
  const bool left = reading == Reading::LeftFirst;
  slots_.push_back(Slot{});
  slotStarting_.fill(-1);
  // With W = 3 and Pair = 1, the slots after the flag read 0, (1, 2), 3 from the left and 3, (2,
  // 1), 0 from the right; the position read second keeps -1 in slotStarting_.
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
  kinds_ = shape.FreeEnd == kEnd ? 4 : 3;
  // Read from the left, a free end written ")" starts the depth at 1, and
  // it must come back to 0 over W + 1 positions; from the right it starts
  // at 0 and ends at 1. Either way the depth stays below W / 2 + 2.
  const int outside = shape.FreeEnd == kEnd ? 0 : shape.Ends;
  startHeight_ = left ? outside : 0;
  endHeight_ = left ? 0 : outside;
  heights_ = w / 2 + 3;
  // W + 1 plugs of sign +1 or -1 and a SkipShift of 2 keep a balance within W + 3 of zero.
  balanceOffset_ = w + 3;
  balances_ = 2 * balanceOffset_ + 1;
  // A walk may owe one "*" more than its layer holds: the suffix of a step
  // that turns a fragment's far end into the free end (FrontierStep.cpp).
  ends_ = shape.FreeEnd == kEnd ? 2 : 1;
  completions_.assign(static_cast<std::size_t>(slots + 1) * heights_ * balances_ * ends_, 0);
  const int last = BalanceIndex(shape.Balance);
  // A balance no word can reach leaves the layer empty.
  if (last >= 0 && last < balances_) completions_[TableAt(slots, endHeight_, last, 0)] = 1;
  for (int t = slots - 1; t >= 0; --t)
    for (int h = 0; h < heights_; ++h)
      for (int b = 0; b < balances_; ++b)
        for (int e = 0; e < ends_; ++e) {
          std::uint64_t n = 0;
          for (int s = 0; s < Codes(t); ++s) {
            // Built afresh for each symbol, as Step may change the walk before it fails. Ends - e
            // inverts EndsToCome, so it is -1 for a walk that owes a "*" in a layer without one.
            WalkState next{h, b - balanceOffset_, shape.FreeEnd == kEnd ? shape.Ends - e : 0};
            if (Step(t, s, next)) n += Completions(t + 1, next);
          }
          completions_[TableAt(t, h, b, e)] = n;
        }
}

bool LayerIndex::Contains(Word w) const {
  WalkState at = Start();
  for (int t = 0; t < Slots(); ++t)
    if (!Step(t, SymbolAt(w, t), at)) return false;
  return at.Height == endHeight_ && at.Balance == shape_.Balance && EndsToCome(at) == 0;
}

void LayerIndex::PrepareFinds() {
  const int codes = kinds_ * kinds_;
  smaller_.assign(static_cast<std::size_t>(Slots()) * heights_ * balances_ * ends_ * codes, 0);
  for (int t = 0; t < Slots(); ++t)
    for (int h = 0; h < heights_; ++h)
      for (int b = 0; b < balances_; ++b)
        for (int e = 0; e < ends_; ++e) {
          std::uint64_t below = 0;
          for (int s = 0; s < Codes(t); ++s) {
            // Stored before this symbol's own completions are added, so the entry counts strictly
            // smaller symbols.
            smaller_[TableAt(t, h, b, e) * codes + s] = below;
            WalkState x{h, b - balanceOffset_, shape_.FreeEnd == kEnd ? shape_.Ends - e : 0};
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
    const int e = EndsToCome(at);
    // The table is indexed directly here, without the range test Completions makes. On a false
    // return rank may hold a partial sum.
    if (b < 0 || b >= balances_ || e < 0 || e >= ends_) return false;
    rank += smaller_[TableAt(t, at.Height, b, e) * (kinds_ * kinds_) + s];
    if (!Step(t, s, at)) return false;
  }
  return at.Height == endHeight_ && at.Balance == shape_.Balance && EndsToCome(at) == 0;
}

std::uint64_t LayerIndex::Rank(Word w) const {
  std::uint64_t rank = 0;
  WalkState at;
  PrefixRank(w, Slots(), rank, at);
  return rank;
}

// after is written only on success.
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

// For a state w, this and PrefixRank at the same m, with its walk passed on, add up to Rank(w).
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

}  // namespace zenkora::frontier
