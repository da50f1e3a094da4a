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

}  // namespace zenkora
