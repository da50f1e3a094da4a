// Exact path counts by a frontier (transfer-matrix) program: no path is
// listed, so 17 x 17, whose count passes 2^128, takes seconds and a grid of
// 20 x 1000 cells is counted exactly however many digits it has.
//
// A count runs modulo a few primes near 2^64 at once (and modulo 2^64),
// beside a floating-point sum of the same terms that puts the true count in
// a narrow range; once the moduli's product passes the range's width, the
// Chinese remainder theorem gives the exact count (Residues.h). A count too
// large for one machine's memory or time splits into one job per modulus
// (CountPathsModulo), joined later (CombineResidueLines).
//
// The files of count/, in the order to read them:
//   PathRules.h      what is counted: which cells a path passes, where it
//                    ends, which cells it may not enter; the layers' shapes
//   FrontierLayer.h  the words between two cells and their numbering: a
//                    layer is an array indexed by a word's rank
//   FrontierStep.h   one cell's step on a layer, planned once: whole runs of
//                    one layer added to runs of the next
//   GridPlans.h      the indexes and plans of one set of rules, made once
//   FrontierRun.h    carrying the plans out on arrays of numbers, on threads
//   FrontierCount.h  (this file) counts, by residues (Residues.h) within
//                    the memory there is (MemoryBudget.h)
//   PathSampler.h    uniform random paths, from weights worked out backwards
//   LayerSweep.h     exact layers forwards and backwards, some cells held to
//                    given edges, and two joined across a cell
//   PathRank.h       a path by its number in the listing, and a number by
//                    its path
//
// A worked example: 3 x 3, cells numbered row by row, and the path
// RRDLLDRR from cell 0 to cell 8.
//
//     0 1 2        S - - +      before cell 4 the frontier's positions are
//                        |      0: the edge down from cell 3, 1: into 4
//     3 4 5        + - - +      from 3, 2: down from 1 into 4, 3: down
//                  |            from 2 into 5
//     6 7 8        + - - E
//
// The frontier words the path passes through ("." no plug; a fragment's two
// ends "(" and ")"; the free end, whose other end is the path's start, a
// ")" that no "(" matches), and the states each layer numbers:
//
//     before cell 0   ....   1   nothing passed yet
//     after cell 0    .)..   2   the start's one edge goes right
//     after cell 1    ..).   3
//     after cell 2    ...)   4   a row's end: positions shift by one for the next row
//     after cell 3    ().)   8   cell 3 starts a fragment, down and right
//     after cell 4    (.))   8   it passes cell 4 to the right
//     after cell 5    .)..   4   cell 5 joins it to the free end: its far end,
//                                the edge down from cell 3, is the free end now
//     after cell 6    .)..   4
//     after cell 7    ..).   2
//     after cell 8    ....   1   the finished path
//
// A count's layer after cell 3 is an array of 8 numbers, the ways to reach
// each of its 8 words; the paths are the number the last layer holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "count/Residues.h"

namespace zenkora {

// The window's counts: every grid up to 16 x 16 stays below 2^122.
using PathCount = unsigned __int128;

// The largest grid the counter takes: the narrower side up to 20 cells, the
// longer up to 1000.
constexpr int kMaxCountWidth = 20;
constexpr int kMaxCountLength = 1000;

struct CountProgress {
  int Cell = 0;   // cells processed so far, over all passes
  int Cells = 0;  // of all (a count that needs another pass raises it)
};

struct CountOptions {
  int Threads = 0;  // 0: as many as cores
  // Called between cells on the calling thread; returning true stops the run.
  std::function<bool(const CountProgress&)> KeepAlive;
  // Bytes the count may take; 0: what the system has left (AvailableMemory).
  std::uint64_t MemoryLimit = 0;
};

// What counting a grid takes: the frontier states of its largest layer, and
// the bytes of a count that carries `lanes` residues at once (two layers of
// lanes + 1 words a state, the plans, and the threads' stacks).
struct CountNeeds {
  std::uint64_t States = 0;
  std::uint64_t BytesPerLane = 0;
  std::uint64_t FixedBytes = 0;
  std::uint64_t Bytes(int lanes) const { return FixedBytes + BytesPerLane * static_cast<std::uint64_t>(lanes + 1); }
};
// Throws Exception for a size the counter does not take. threads 0: as many
// as cores.
CountNeeds NeedsOf(int rows, int columns, int threads = 0);

struct CountResult {
  PathCount Paths = 0;
  std::uint64_t MaxStates = 0;  // the largest frontier layer
  bool Stopped = false;         // KeepAlive asked to stop; Paths is then 0
};

// The number of paths the searches list on a rows x columns grid: from the
// top-left to the bottom-right cell, covering every cell, or every cell but
// one when both sides are even. Throws Exception for a size the counter does
// not take, for a count that does not fit PathCount, and when the memory it
// needs is not there (saying how much it needs).
CountResult CountPaths(int rows, int columns, const CountOptions& options = {});

struct ExactCount {
  std::string Paths;            // decimal, exact
  std::uint64_t MaxStates = 0;
  int Passes = 0;               // passes over the grid the moduli took
  bool Stopped = false;
};
// The same count with no limit on its size. Throws as CountPaths does.
ExactCount CountPathsExactly(int rows, int columns, const CountOptions& options = {});

struct ResidueCount {
  std::uint64_t Residue = 0;  // the count modulo the modulus
  CountRange Range;           // holds the count: its width tells how many moduli fix it
  std::uint64_t MaxStates = 0;
  bool Stopped = false;
};
// The count modulo m (2 to 2^64, 0 standing for 2^64), and a range that
// holds it. Throws as CountPaths does.
ResidueCount CountPathsModulo(int rows, int columns, Modulus m, const CountOptions& options = {});

struct RangeResult {
  CountRange Range;
  bool Stopped = false;
};
// The range alone: a pass with no residues, for planning split counts
// (moduli whose product passes 2^RangeBits fix the count).
RangeResult CountRangeOf(int rows, int columns, const CountOptions& options = {});

// "2688307514"
std::string ToDecimal(PathCount n);
// "2,688,307,514", for display.
std::string ToGroupedDecimal(PathCount n);
// The same for a decimal text.
std::string GroupDigits(const std::string& digits);
// "15 x 15": a grid's size as messages write it.
std::string SizeText(int rows, int columns);

}  // namespace zenkora
