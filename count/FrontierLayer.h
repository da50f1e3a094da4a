// The frontier states between two cells, and their places in a dense array.
//
// Cells are processed row by row along the narrower side W (the grid is
// transposed when it is wider than tall). Before cell (c, r) the frontier
// has W + 1 positions: 0..c-1 hold the edges going down from cells
// (0..c-1, r), c the edge coming into (c, r) from the left, c+1..W the
// edges coming down into row r from (c..W-1, r-1). Each position holds a
// plug: none, "(" or ")", the two ends of one path fragment, or the free
// end of the fragment that leaves the path's first end, which has no
// partner on the frontier.
//
// Which positions may hold a plug, and what the words of a layer obey, is
// the rules' business (PathRules.h); this file numbers the words of one
// layer given its shape. A free end is written one of two ways. Where no
// fragment can wrap around it (the path starts in the first cell) it is a
// ")" with no "(": read from the left, the nesting depth starts at 1 and
// first reaches 0 there, so merging the free end's fragment with another
// relabels nothing. Elsewhere it is a fourth plug, "*", that brackets pass
// over. A word is valid when its brackets nest (the depth never drops below
// 0 and ends where it started), it holds the layer's free ends, and, on an
// all-even grid, a flag records whether the one cell left out has been
// used.
//
// Two more rules bound the words. The grid's two colours (cells (x, y) with
// x + y even are the first corner's): every cell passed has two edges (a
// path's end one), so the plugs that come from cells of one colour
// outnumber the others by a figure fixed by the cells passed alone. And the
// cell just passed fills both positions beside the next cell only when it
// starts a fragment there, "()". The valid words of one position that keep
// both rules are the layer's states; they are numbered in lexicographic
// order, so that a layer is a plain array of counts with no keys (after
// Iwashita et al., 2013, who rank frontier states by minimal perfect hash
// functions).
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
constexpr int kEnd = 3;    // "*", a free end

// A frontier word: position i's plug in bits 2i and 2i+1, the flag in bit 63.
using Word = std::uint64_t;
constexpr Word kSkipBit = Word{1} << 63;

inline int PlugAt(Word w, int i) { return static_cast<int>((w >> (2 * i)) & 3); }
inline Word WithPlug(Word w, int i, int plug) {
  return (w & ~(Word{3} << (2 * i))) | (static_cast<Word>(plug) << (2 * i));
}

// The grid in the frontier's orientation.
struct Grid {
  int Width = 1;   // the narrower side, along which the frontier runs
  int Height = 1;
  bool Transposed = false;  // Width counts rows of the real grid
  int Cells() const { return Width * Height; }
  // The cell of the real grid's column x and row y, in the frontier's order.
  int CellOf(int x, int y) const { return Transposed ? x * Width + y : y * Width + x; }
};

// REQUIRES: 1 <= each side; the narrower side <= kMaxWidth.
Grid MakeGrid(int rows, int columns);

// What the frontier before a cell may hold: which positions may carry a
// plug, the colour of the cell each plug comes from (+1 the first corner's,
// -1 the other), whether the flag may be set, and the balance every state
// meets: the sum of the signs of its plugs, less SkipShift when the flag is
// set; the pair of positions Pair, Pair + 1 that hold two plugs only as
// "()"; and the free ends its words hold, written as FreeEnd (kClose or
// kEnd).
struct LayerShape {
  int Width = 0;
  std::array<bool, kMaxPositions> Plug{};
  std::array<std::int8_t, kMaxPositions> Sign{};
  bool Skip = false;
  int SkipShift = 2;
  int Balance = 0;
  int Pair = -1;  // -1: no such pair
  int Ends = 0;   // 0 or 1
  int FreeEnd = kClose;
  bool operator==(const LayerShape&) const = default;
};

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
// reading's direction), the balance of the slots read and the "*" read.
struct WalkState {
  int Height = 0;
  int Balance = 0;
  int Ends = 0;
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
  // The plug codes a single position may hold: 0..Kinds()-1 ("*" only
  // where the free end is written so).
  int Kinds() const { return kinds_; }
  // The symbol codes a slot may hold: 0..Codes(t)-1, some of them invalid.
  int Codes(int t) const { return t == 0 ? 2 : slots_[t].Second < 0 ? kinds_ : kinds_ * kinds_; }
  std::uint64_t Size() const { return Completions(0, Start()); }

  // The walk before slot 0.
  WalkState Start() const { return WalkState{startHeight_, 0, 0}; }
  // The symbol word holds at a slot: the flag (0 or 1), a plug code, or a
  // pair's code.
  int SymbolAt(Word w, int t) const {
    const Slot& k = slots_[t];
    if (k.First < 0) return static_cast<int>(w >> 63);
    if (k.Second < 0) return PlugAt(w, k.First);
    const int a = PlugAt(w, k.First);
    const int b = PlugAt(w, k.Second);
    // A "*" where none is written would pass for another pair.
    if (b >= kinds_) return kinds_ * kinds_;
    return kinds_ * a + b;
  }
  // w with symbol s at slot t.
  Word WithSymbol(Word w, int t, int s) const {
    const Slot& k = slots_[t];
    if (k.First < 0) return s != 0 ? w | kSkipBit : w & ~kSkipBit;
    if (k.Second < 0) return WithPlug(w, k.First, s);
    return WithPlug(WithPlug(w, k.First, s / kinds_), k.Second, s % kinds_);
  }
  // The plug code that opens a fragment in this reading ("(" from the left,
  // ")" from the right), and the one that closes it.
  int Opener() const { return reading_ == Reading::LeftFirst ? kOpen : kClose; }
  int Closer() const { return reading_ == Reading::LeftFirst ? kClose : kOpen; }
  // Steps the walk over symbol s at a slot; false when s may not stand there
  // or the depth would drop below 0.
  bool Step(int t, int s, WalkState& at) const {
    const Slot& k = slots_[t];
    if (k.First < 0) {
      if (s == 0) return true;
      if (s != 1 || !shape_.Skip) return false;
      at.Balance -= shape_.SkipShift;
      return true;
    }
    if (k.Second < 0) return s < kinds_ && StepPlug(k.First, s, at);
    const int a = s / kinds_;
    const int b = s % kinds_;
    // Two plugs side by side are the "()" the cell just passed started: an
    // opener, then a closer, whichever way they are read.
    if (a != kNone && b != kNone && (a != Opener() || b != Closer())) return false;
    return StepPlug(k.First, a, at) && StepPlug(k.Second, b, at);
  }
  // The number of ways to fill slots t..Slots()-1 from `at` into a state.
  std::uint64_t Completions(int t, WalkState at) const {
    const int b = BalanceIndex(at.Balance);
    const int e = EndsToCome(at);
    if (at.Height < 0 || at.Height >= heights_ || b < 0 || b >= balances_ || e < 0 || e >= ends_) return 0;
    return completions_[TableAt(t, at.Height, b, e)];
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
  // The "*" a walk has still to read: its third coordinate in the tables.
  int EndsToCome(const WalkState& at) const { return shape_.FreeEnd == kEnd ? shape_.Ends - at.Ends : 0; }
  std::size_t TableAt(int t, int h, int b, int e) const {
    return ((static_cast<std::size_t>(t) * heights_ + h) * balances_ + b) * ends_ + e;
  }
  bool StepPlug(int p, int plug, WalkState& at) const {
    if (plug == kNone) return true;
    if (!shape_.Plug[p]) return false;
    if (plug == kEnd) {
      // Brackets pass over a "*": it leaves the depth as it is.
      if (kinds_ < 4 || EndsToCome(at) <= 0) return false;
      ++at.Ends;
    } else {
      at.Height += plug == Opener() ? 1 : -1;
      if (at.Height < 0 || at.Height >= heights_) return false;
    }
    at.Balance += shape_.Sign[p];
    return true;
  }

  LayerShape shape_;
  Reading reading_;
  std::vector<Slot> slots_;
  std::array<int, kMaxPositions> slotStarting_{};
  int kinds_ = 3;
  int heights_ = 0;       // depths 0..heights_-1
  int balances_ = 0;      // balances -balanceOffset_..balances_-balanceOffset_-1
  int balanceOffset_ = 0;
  int ends_ = 1;          // "*" to come 0..ends_-1
  int startHeight_ = 0;
  int endHeight_ = 0;
  // completions_[TableAt(t, h, b, e)]
  std::vector<std::uint64_t> completions_;
  // For Find: the states before w that share its slots before t and hold a
  // smaller symbol at t, [TableAt(t, h, b, e) * Kinds()^2 + s].
  std::vector<std::uint64_t> smaller_;
};


}  // namespace zenkora::frontier
