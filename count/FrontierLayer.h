// The frontier states between two cells, and their places in a dense array.
//
// Cells are processed row by row along the narrower side W (the grid is
// transposed when it is wider than tall). Before cell (c, r) the frontier
// has W + 1 positions: 0..c-1 hold the edges going down from cells
// (0..c-1, r), c the edge coming into (c, r) from the left, c+1..W the
// edges coming down into row r from (c..W-1, r-1). Each position holds a
// plug: none, "(" or ")", the two ends of one path fragment.
//
// The path's start and end are made ordinary cells by two edges that leave
// the grid: one comes into the start cell from the left (a ")" at position 0
// before the first cell) and one leaves the end cell downwards. The start's
// fragment then always ends in the one ")" that has no "(": read from the
// left, the nesting depth starts at 1 and first reaches 0 there. A frontier
// word is valid when its depth starts at 1, never drops below 0 and ends at
// 0. On an all-even grid a flag records that the one cell left out has been
// used.
//
// Two more rules bound the words. The grid's two colours (cells (x, y) with
// x + y even are the start's): every cell passed has two edges, so the plugs
// that come from cells of the start's colour outnumber the others by a
// figure fixed by the cells passed alone. And the cell just passed fills
// both positions beside the next cell only when it starts a fragment there,
// "()". The valid words of one position that keep both rules are the
// layer's states; they are numbered in
// lexicographic order, so that a layer is a plain array of counts with no
// keys (after Iwashita et al., 2013, who rank frontier states by minimal
// perfect hash functions).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zenkora::frontier {

// The longest narrower side the frontier program handles; a frontier word
// then takes 2 (W + 1) = 48 bits and the flag.
constexpr int kMaxWidth = 23;
constexpr int kMaxPositions = kMaxWidth + 1;

constexpr int kNone = 0;
constexpr int kOpen = 1;   // "("
constexpr int kClose = 2;  // ")"

// A frontier word: position i's plug in bits 2i and 2i+1, the flag in bit 63.
using Word = std::uint64_t;
constexpr Word kSkipBit = Word{1} << 63;

inline int PlugAt(Word w, int i) { return static_cast<int>((w >> (2 * i)) & 3); }
inline Word WithPlug(Word w, int i, int plug) {
  return (w & ~(Word{3} << (2 * i))) | (static_cast<Word>(plug) << (2 * i));
}

struct Grid {
  int Width = 1;   // the narrower side, along which the frontier runs
  int Height = 1;
  bool Transposed = false;  // Width counts rows of the real grid
  bool Skip = false;        // both sides even: one cell is left out
  int Cells() const { return Width * Height; }
};

// REQUIRES: 1 <= each side; the narrower side <= kMaxWidth.
Grid MakeGrid(int rows, int columns);

// What the frontier before a cell may hold: which positions may carry a
// plug, the colour of the cell each plug comes from (+1 the start's, -1 the
// other), whether the flag may be set, and the balance every state meets:
// the sum of the signs of its plugs, less 2 when the flag is set; and the
// pair of positions Pair, Pair + 1 that hold two plugs only as "()".
struct LayerShape {
  int Width = 0;
  std::array<bool, kMaxPositions> Plug{};
  std::array<std::int8_t, kMaxPositions> Sign{};
  bool Skip = false;
  int Balance = 0;
  int Pair = -1;  // -1: no such pair
  bool operator==(const LayerShape&) const = default;
};

// The frontier before cell `cell` (0..Cells()); Cells() gives the frontier
// after the last cell, whose one state is the finished path.
LayerShape ShapeBefore(const Grid& g, int cell);

// The word a layer's array starts from (before cell 0) and the one word
// after the last cell.
Word StartWord();
Word FinishedWord(const Grid& g);

// The reading order of a layer's array: slot 0 is the flag, the next slots
// the positions from the left (LeftFirst) or from the right (RightFirst),
// the shape's pair in one slot. Words are numbered in lexicographic order
// of their slots, plug codes ascending (a pair's code is 3 first + second).
enum class Reading { LeftFirst, RightFirst };

// The positions a slot reads, in reading order; the flag's slot reads none
// (First -1), a single position has Second -1.
struct Slot {
  int First = -1;
  int Second = -1;
};

// A prefix or suffix walk's place: the nesting depth read so far (in the
// reading's direction) and the balance of the slots read.
struct WalkState {
  int Height = 0;
  int Balance = 0;
};

// The numbering of one layer's states in one reading.
class LayerIndex {
 public:
  LayerIndex(const LayerShape& shape, Reading reading);

  const LayerShape& Shape() const { return shape_; }
  Reading Order() const { return reading_; }
  int Slots() const { return static_cast<int>(slots_.size()); }
  const Slot& SlotAt(int t) const { return slots_[t]; }
  // The slot that reads position p first, or -1 when p is the second of a
  // pair.
  int SlotStarting(int p) const { return slotStarting_[p]; }
  // The symbol codes a slot may hold: 0..Codes(t)-1, some of them invalid.
  int Codes(int t) const { return t == 0 ? 2 : slots_[t].Second < 0 ? 3 : 9; }
  std::uint64_t Size() const { return Completions(0, Start()); }

  // The walk before slot 0.
  WalkState Start() const { return WalkState{reading_ == Reading::LeftFirst ? 1 : 0, 0}; }
  // The symbol word holds at a slot: the flag (0 or 1), a plug code, or a
  // pair's code.
  int SymbolAt(Word w, int t) const {
    const Slot& k = slots_[t];
    if (k.First < 0) return static_cast<int>(w >> 63);
    if (k.Second < 0) return PlugAt(w, k.First);
    return 3 * PlugAt(w, k.First) + PlugAt(w, k.Second);
  }
  // w with symbol s at slot t.
  Word WithSymbol(Word w, int t, int s) const {
    const Slot& k = slots_[t];
    if (k.First < 0) return s != 0 ? w | kSkipBit : w & ~kSkipBit;
    if (k.Second < 0) return WithPlug(w, k.First, s);
    return WithPlug(WithPlug(w, k.First, s / 3), k.Second, s % 3);
  }
  // The plug code that opens a fragment in this reading ("(" from the left,
  // ")" from the right).
  int Opener() const { return reading_ == Reading::LeftFirst ? kOpen : kClose; }
  // Steps the walk over symbol s at a slot; false when s may not stand there
  // or the depth would drop below 0.
  bool Step(int t, int s, WalkState& at) const {
    const Slot& k = slots_[t];
    if (k.First < 0) {
      if (s == 0) return true;
      if (s != 1 || !shape_.Skip) return false;
      at.Balance -= 2;
      return true;
    }
    if (k.Second < 0) return s < 3 && StepPlug(k.First, s, at);
    const int a = s / 3;
    const int b = s % 3;
    // Two plugs side by side are the "()" the cell just passed started: an
    // opener, then a closer, whichever way they are read.
    if (a != kNone && b != kNone && (a != Opener() || b == Opener())) return false;
    return StepPlug(k.First, a, at) && StepPlug(k.Second, b, at);
  }
  // The number of ways to fill slots t..Slots()-1 from `at` into a state.
  std::uint64_t Completions(int t, WalkState at) const {
    const int b = BalanceIndex(at.Balance);
    if (at.Height < 0 || at.Height >= heights_ || b < 0 || b >= balances_) return 0;
    return completions_[(static_cast<std::size_t>(t) * heights_ + at.Height) * balances_ + b];
  }

  // Whether w is one of the layer's states.
  bool Contains(Word w) const;
  // Whether w is one of the layer's states, and then its number: one table
  // lookup a slot once PrepareFinds has run (for ranking many single words,
  // as a sampler's draws do), else as Rank.
  bool Find(Word w, std::uint64_t& rank) const;
  void PrepareFinds();
  // A word's number. REQUIRES: w is a state of the layer.
  std::uint64_t Rank(Word w) const;
  // The number of the first state whose slots 0..m-1 are those of w, and
  // the walk after them; 0 states follow when w's slots cannot start one.
  // Returns false when slots 0..m-1 of w break the rules.
  bool PrefixRank(Word w, int m, std::uint64_t& rank, WalkState& after) const;
  // The number of a state's slots m..Slots()-1 among the states with the
  // same slots before m, given the walk `at` slot m starts from.
  std::uint64_t SuffixRank(Word w, int m, WalkState at) const;

 private:
  int BalanceIndex(int balance) const { return balance + balanceOffset_; }
  bool StepPlug(int p, int plug, WalkState& at) const {
    if (plug == kNone) return true;
    if (!shape_.Plug[p]) return false;
    at.Height += plug == Opener() ? 1 : -1;
    if (at.Height < 0 || at.Height >= heights_) return false;
    at.Balance += shape_.Sign[p];
    return true;
  }

  LayerShape shape_;
  Reading reading_;
  std::vector<Slot> slots_;
  std::array<int, kMaxPositions> slotStarting_{};
  int heights_ = 0;       // depths 0..heights_-1
  int balances_ = 0;      // balances -balanceOffset_..balances_-balanceOffset_-1
  int balanceOffset_ = 0;
  int endHeight_ = 0;
  // completions_[((t * heights_) + h) * balances_ + b]
  std::vector<std::uint64_t> completions_;
  // For Find: the states before w that share its slots before t and hold a
  // smaller symbol at t, [(((t * heights_) + h) * balances_ + b) * 9 + s].
  std::vector<std::uint64_t> smaller_;
};

// The most states any layer of the grid holds, and the sum over all cells:
// a count's array size and its work. Layers that repeat row after row are
// worked out once.
struct LayerSizes {
  std::uint64_t Largest = 0;
  double Total = 0;
};
LayerSizes SizesOf(const Grid& g);

}  // namespace zenkora::frontier
