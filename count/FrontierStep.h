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

namespace zenkora::frontier {

// What a cell's step needs to know of the grid.
struct CellRule {
  int Column = 0;
  bool Down = false;     // an edge may go down (on the end cell: out of the grid)
  bool Right = false;    // an edge may go right
  bool MaySkip = false;  // this cell may be the one left out
  bool RowEnd = false;   // the last cell of a row but the last: words shift for the next row
  Word Mask = 0;         // the bits of positions 0..W
};

CellRule RuleOf(const Grid& g, int cell);

// Where the fragment end at position i joins up: the partner of "(" lies to
// the right, of ")" to the left. Looks only at positions lo..hi; returns
// -depth when the search leaves them that many fragments deep.
inline int PartnerWithin(Word w, int i, int lo, int hi) {
  const int step = PlugAt(w, i) == kOpen ? 1 : -1;
  const int same = PlugAt(w, i);
  int depth = 1;
  for (int j = i + step; j >= lo && j <= hi; j += step) {
    const int p = PlugAt(w, j);
    if (p == kNone) continue;
    depth += p == same ? 1 : -1;
    if (depth == 0) return j;
  }
  return -depth;
}

// Calls emit(next, flip) for every word the cell can turn w into, already
// shifted for the next row at a row's end. Partner searches look only at
// positions lo..hi: a merge whose partner lies beyond them gives flip = the
// depth there, and leaves that partner to be turned by the caller; a whole
// word (lo 0, hi W) always gives flip 0. Successors come in a fixed order:
// a new fragment before leaving the cell out, down before right.
template <class Emit>
inline void ForEachSuccessor(const CellRule& s, Word w, int lo, int hi, Emit&& emit) {
  const int c = s.Column;
  const int a = PlugAt(w, c);
  const int b = PlugAt(w, c + 1);
  const Word base = w & ~(Word{15} << (2 * c));
  auto put = [&](Word next, int flip) {
    if (s.RowEnd) next = (((next & ~kSkipBit) << 2) & s.Mask) | (next & kSkipBit);
    emit(next, flip);
  };
  if ((a | b) == kNone) {
    if (s.Down && s.Right) put(base | (Word{kOpen | (kClose << 2)} << (2 * c)), 0);
    if (s.MaySkip && (w & kSkipBit) == 0) put(w | kSkipBit, 0);
    return;
  }
  if (a == kNone || b == kNone) {  // one fragment passes through
    const Word p = static_cast<Word>(a | b);
    if (s.Down) put(base | (p << (2 * c)), 0);
    if (s.Right) put(base | (p << (2 * c + 2)), 0);
    return;
  }
  if (a == kOpen && b == kClose) return;  // the two ends of one fragment: a loop
  if (a == kClose && b == kOpen) {        // two fragments become one
    put(base, 0);
    return;
  }
  // "((" or "))": the inner fragment's far end becomes the joined fragment's
  // end of the same kind.
  const int q = PartnerWithin(w, a == kOpen ? c + 1 : c, lo, hi);
  if (q >= 0) {
    put(WithPlug(base, q, a), 0);
  } else {
    put(base, -q);
  }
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
// piece (Pieces[Perm]).
struct Link {
  std::uint32_t In = 0;
  std::uint32_t Out = 0;
  std::int32_t Perm = -1;
};

struct StepPlan {
  std::vector<Run> InRuns;   // every run of the input layer
  std::vector<Run> OutRuns;  // every run of the output layer, in order
  std::vector<Link> Links;   // sorted by Out
  std::vector<std::vector<Piece>> Pieces;
  int MostTerms = 0;         // the most links into one output run
  // The most roundings a term of a floating-point sum goes through in this
  // step: a run sums its plain links one after the other, then adds its
  // permuted links.
  int Roundings = 0;
};

// The step over cell `cell` from layer `in` to layer `out` (the layers before
// and after it, in the same reading).
StepPlan PlanStep(const Grid& g, int cell, const LayerIndex& in, const LayerIndex& out);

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
