// One cell's work on a layer, planned once and carried out in blocks.
//
// In a layer's lexicographic order the states that share their first m
// slots (a prefix) form one run of the array, and the rest of each state (a
// suffix) has the same place in every run of its class, the depth and
// balance the prefix leaves. When m reaches past the two positions a cell
// touches, a cell changes only prefixes: each run of the input layer is
// added whole to a run of the output layer, and the step is a few thousand
// vector additions rather than a hash lookup per state. The one exception is
// a merge of two ends of the same kind whose partner lies in the suffix:
// turning the partner moves the suffix into a class two levels shallower.
// The suffixes turned at the same slot keep their order there, so that too
// is a few pieces of a run, each moved whole.
//
// Cells near the left end of a row leave the right of the frontier alone
// and are planned on layers read from the left; cells near the right end on
// layers read from the right. Between the two, a layer is reordered.
#pragma once

#include <cstdint>
#include <vector>

#include "count/FrontierLayer.h"
#include "count/PathRules.h"

namespace zenkora::frontier {

// Where the fragment end at position i joins up: the partner of "(" lies to
// the right, of ")" to the left; a "*" on the way is no bracket. Looks only
// at positions lo..hi; returns -depth when the search leaves them that many
// fragments deep.
inline int PartnerWithin(Word w, int i, int lo, int hi) {
  const int step = PlugAt(w, i) == kOpen ? 1 : -1;
  const int same = PlugAt(w, i);
  int depth = 1;
  for (int j = i + step; j >= lo && j <= hi; j += step) {
    const int p = PlugAt(w, j);
    if (p == kNone || p == kEnd) continue;
    depth += p == same ? 1 : -1;
    if (depth == 0) return j;
  }
  return -depth;
}

// A step that joins or ends a fragment whose far end lies beyond the
// positions it looked at leaves that end to be turned by the caller: the
// Depth-th end there that closes a fragment opened before them becomes To
// (the reading's opener, or "*"). Depth 0: nothing to turn.
struct Turn {
  int Depth = 0;
  int To = kNone;
};

// What a successor does with the cell's four edges, for rules that fix some
// of them: the edges coming in from the left and from above, those going
// down and right, and leaving the cell out. A successor's tag holds its
// bits; a set of allowed tags is a 32-bit mask, bit t for tag t.
constexpr std::uint8_t kFromLeft = 1;
constexpr std::uint8_t kFromAbove = 2;
constexpr std::uint8_t kGoesDown = 4;
constexpr std::uint8_t kGoesRight = 8;
constexpr std::uint8_t kLeftOut = 16;
constexpr std::uint32_t kEveryTag = ~std::uint32_t{0};

// Calls emit(next, turn, tag) for every word the cell can turn w into,
// already shifted for the next row at a row's end. Partner searches look
// only at positions lo..hi: a join whose partner lies beyond them gives a
// Turn, and a whole word (lo 0, hi W) never does. Successors come in a fixed
// order: a new fragment before leaving the cell out, down before right.
template <class Emit>
inline void ForEachSuccessor(const CellRule& s, Word w, int lo, int hi, Emit&& emit) {
  const int c = s.Column;
  const int a = PlugAt(w, c);
  const int b = PlugAt(w, c + 1);
  const Word base = w & ~(Word{15} << (2 * c));
  const auto in = static_cast<std::uint8_t>((a != kNone ? kFromLeft : 0) | (b != kNone ? kFromAbove : 0));
  auto put = [&](Word next, Turn turn, std::uint8_t out) {
    if (s.RowEnd) next = (((next & ~kSkipBit) << 2) & s.Mask) | (next & kSkipBit);
    emit(next, turn, static_cast<std::uint8_t>(in | out));
  };
  // The fragment end at position i has been joined or ended: its far end
  // becomes `to`.
  auto turnPartner = [&](int i, int to) {
    const int q = PartnerWithin(w, i, lo, hi);
    if (q >= 0) {
      put(WithPlug(base, q, to), Turn{}, 0);
    } else {
      put(base, Turn{-q, to}, 0);
    }
  };
  switch (s.Kind) {
    case CellKind::Removed:
    case CellKind::Alone:
      if ((a | b) == kNone) put(w, Turn{}, 0);
      return;
    case CellKind::End:
      if ((a | b) == kNone) {  // the path starts here
        const Word e = static_cast<Word>(s.FreeEnd);
        if (s.Down) put(base | (e << (2 * c)), Turn{}, kGoesDown);
        if (s.Right) put(base | (e << (2 * c + 2)), Turn{}, kGoesRight);
      } else if (a == kNone || b == kNone) {  // the path ends here
        // The free end arriving closes the path (written ")" it is the one
        // the next layer accepts, the last cell's being the finished word);
        // a fragment arriving leaves its far end free.
        if ((a | b) == kEnd || s.FreeEnd == kClose) {
          put(base, Turn{}, 0);
        } else {
          turnPartner(a != kNone ? c : c + 1, kEnd);
        }
      }
      return;
    case CellKind::Passed:
      break;
  }
  if ((a | b) == kNone) {
    if (s.Down && s.Right) put(base | (Word{kOpen | (kClose << 2)} << (2 * c)), Turn{}, kGoesDown | kGoesRight);
    if (s.MaySkip && (w & kSkipBit) == 0) put(w | kSkipBit, Turn{}, kLeftOut);
    return;
  }
  if (a == kNone || b == kNone) {  // one fragment passes through
    const Word p = static_cast<Word>(a | b);
    if (s.Down) put(base | (p << (2 * c)), Turn{}, kGoesDown);
    if (s.Right) put(base | (p << (2 * c + 2)), Turn{}, kGoesRight);
    return;
  }
  if (a == kEnd || b == kEnd) {
    // The free end takes a fragment on: its far end is free now. (Two free
    // ends never meet here: the path's last end is the last cell.)
    if (a != b) turnPartner(a == kEnd ? c + 1 : c, kEnd);
    return;
  }
  if (a == kOpen && b == kClose) return;  // the two ends of one fragment: a loop
  if (a == kClose && b == kOpen) {        // two fragments become one
    put(base, Turn{}, 0);
    return;
  }
  // "((" or "))": the inner fragment's far end becomes the joined fragment's
  // end of the same kind.
  turnPartner(a == kOpen ? c + 1 : c, a);
}

// A run of one layer's array: the states sharing a prefix.
struct Run {
  std::uint64_t First = 0;
  std::uint64_t Length = 0;
};

// States From..From+Length-1 of an input run go to To.. of the output run.
struct Piece {
  std::uint32_t From = 0;
  std::uint32_t Length = 0;
  std::uint32_t To = 0;
};

// Input run In adds to output run Out: state i to state i, or piece by
// piece (Pieces[Perm]). Tag: the successor's edges (kFromLeft...).
struct Link {
  std::uint32_t In = 0;
  std::uint32_t Out = 0;
  std::int32_t Perm = -1;
  std::uint8_t Tag = 0;
};

struct StepPlan {
  std::vector<Run> InRuns;   // every run of the input layer
  std::vector<Run> OutRuns;  // every run of the output layer, in order
  std::vector<Link> Links;   // sorted by Out
  std::vector<Link> ByIn;    // the same sorted by In, for going backwards
  // Where each run's links start: those of output run r in Links, of input
  // run r in ByIn, entry r to entry r + 1.
  std::vector<std::uint32_t> OutStarts;
  std::vector<std::uint32_t> InStarts;
  std::vector<std::vector<Piece>> Pieces;
  int MostTerms = 0;         // the most links into one output run
  // The most roundings a term of a floating-point sum goes through in this
  // step: a run sums its plain links one after the other, then adds its
  // permuted links.
  int Roundings = 0;
};

// The step over cell `cell` from layer `in` to layer `out` (the layers before
// and after it, in the same reading).
StepPlan PlanStep(const PathRules& rules, int cell, const LayerIndex& in, const LayerIndex& out);

// Moving a layer's array from one reading to the other: run Part of the
// source goes, state i, to Targets[Table][i] + Offset. The runs of one
// table are those of one class of the source's suffixes, and they take the
// Offsets 0, 1, 2, ... of every target run: the move is a transpose, run i
// of the source becoming place i of each target run. Parts are sorted by
// table, then by offset; the parts of table t are TableParts[t] to
// TableParts[t + 1].
struct ReorderPlan {
  struct Part {
    std::uint64_t First = 0;
    std::uint64_t Length = 0;
    std::uint64_t Offset = 0;
    std::uint32_t Table = 0;
  };
  std::vector<Part> Parts;
  std::vector<std::vector<std::uint64_t>> Targets;
  std::vector<std::uint32_t> TableParts;
};

// REQUIRES: from and to number the same layer.
ReorderPlan PlanReorder(const LayerIndex& from, const LayerIndex& to);

// The reading a cell's step works in: from the left on the left half of a
// row, from the right on the rest.
Reading ReadingFor(const Grid& g, int cell);

}  // namespace zenkora::frontier
