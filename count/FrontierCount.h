// Exact path counts by a frontier (transfer-matrix) program: no path is
// listed, so 17 x 17, whose count passes 2^128, takes seconds, and a grid
// of 23 x 1000 cells is counted exactly however many digits it has.
//
// A count is planned before it starts (PlanCount): a bound on the count from
// the grid's size, the moduli whose residues fix and check it (Residues.h),
// and passes over the grid that carry as many residues at once as the
// memory allows, each residue 4 bytes a state. A count too large for one
// machine splits into one job per modulus (CountPathsModulo), joined later
// (CountFromResidues). A long count keeps checkpoints at row ends in a
// folder of the caller's choosing and goes on from the last one when run
// again.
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
//                    the memory there is (MemoryBudget.h), with checkpoints
//                    (CountCheckpoint.h)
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
#include <vector>

#include "count/Residues.h"

namespace zenkora {

// The window's counts: every grid up to 16 x 16 stays below 2^122.
using PathCount = unsigned __int128;

// The largest grid the counter takes: the narrower side up to 23 cells, the
// longer up to 1000.
constexpr int kMaxCountWidth = 23;
constexpr int kMaxCountLength = 1000;

struct CountProgress {
  int Cell = 0;   // cells processed so far, over all passes
  int Cells = 0;  // of all (a count that needs another pass raises it)
  int Pass = 1;   // the pass under way, from 1, of Passes
  int Passes = 1;
  int Row = 0;    // rows of this pass done, of Rows
  int Rows = 0;
  // The share of the count's work done, 0 to 1, and the share that was
  // done when this run began (past 0 when it went on from a checkpoint).
  double Done = 0;
  double DoneAtStart = 0;
};

struct CountOptions {
  int Threads = 0;  // 0: as many as cores
  // Called between cells on the calling thread; returning true stops the run.
  std::function<bool(const CountProgress&)> KeepAlive;
  // Bytes the count may take; 0: what the system has left (AvailableMemory).
  std::uint64_t MemoryLimit = 0;
  // A folder for checkpoints: the count goes on from the one it finds there,
  // writes one at a row's end now and then (whole, by rename), and removes
  // it once the count is complete. Empty: none.
  std::string CheckpointDir;
  // The least seconds between two checkpoints; below 0: twenty times as
  // long as the last one took to write, so that they cost about a
  // twentieth of the count.
  double CheckpointSeconds = -1;
  // The count's bound in bits; 0: CountBoundBits.
  int BoundBits = 0;
  // The frontier runs along the longer side instead of the narrower: the
  // same count through far larger layers, a check of the widest frontiers
  // against published counts of narrow grids.
  bool AlongLongerSide = false;
};

// A bound on the count of a rows x columns grid: below 2^bits. The paths
// of a long grid grow by about 0.5586 bits a cell (Jacobsen 2007), less
// about 0.77 bits a row and a column that its sides cost; taken as 0.56
// bits a cell less 0.4 a row and a column, which every count below 12
// cells wide and every published one stays under with bits to spare, and
// 8 bits at least.
int CountBoundBits(int rows, int columns);

// The memory a frontier program takes besides its layers, about: the step
// plans and indexes of a grid whose largest layer has `states` states.
std::uint64_t FrontierPlanBytes(std::uint64_t states);

// How a count of a grid goes, worked out before it starts.
struct CountPlan {
  std::uint64_t States = 0;        // of the largest frontier layer
  int BoundBits = 0;               // the count is below 2^BoundBits
  std::vector<Modulus> Moduli;     // whose residues fix and check it
  std::uint64_t LaneBytes = 0;     // two layers of one 4-byte residue
  std::uint64_t PlanBytes = 0;     // the step plans and indexes, about
  std::uint64_t Budget = 0;        // what the count may take
  std::vector<int> Passes;         // residues each pass carries; none when one does not fit
  // The memory of a pass of `lanes` residues of `wordBytes` each.
  std::uint64_t Bytes(int lanes, int wordBytes = 4) const {
    return PlanBytes + LaneBytes / 4 * static_cast<std::uint64_t>(wordBytes) * static_cast<std::uint64_t>(lanes);
  }
};
// Throws Exception for a size the counter does not take.
CountPlan PlanCount(int rows, int columns, const CountOptions& options = {});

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

// How residues fixed a count: Moduli of them, whose least common multiple
// passes the bound 2^BoundBits by CheckBits, which leave the count below
// the bound unchanged.
struct CountCheck {
  int Moduli = 0;
  int BoundBits = 0;
  int CheckBits = 0;
};

struct ExactCount {
  std::string Paths;            // decimal, exact
  std::uint64_t MaxStates = 0;
  int Passes = 0;               // passes over the grid the moduli took
  CountCheck Check;
  std::uint64_t LeastBytes = 0; // the least memory it needs: its plans and one residue a pass
  bool Resumed = false;         // it went on from a checkpoint
  bool Stopped = false;
};
// The same count with no limit on its size. Throws as CountPaths does, and
// for a checkpoint that cannot be read or written.
ExactCount CountPathsExactly(int rows, int columns, const CountOptions& options = {});

struct ResidueCount {
  std::uint64_t Residue = 0;  // the count modulo the modulus
  std::uint64_t MaxStates = 0;
  bool Resumed = false;
  bool Stopped = false;
};
// The count modulo m (2 to 2^64, 0 standing for 2^64): one job of a split
// count. Throws as CountPathsExactly does.
ResidueCount CountPathsModulo(int rows, int columns, Modulus m, const CountOptions& options = {});

// The count of a grid that the residues of its jobs fix. Throws Exception
// for a grid the counter does not take, for residues that disagree, and
// for too few of them (saying which moduli PlanCount proposes and have none).
struct JoinedJobs {
  std::string Paths;
  CountCheck Check;
};
JoinedJobs CountFromResidues(int rows, int columns, const std::vector<Congruence>& residues);

}  // namespace zenkora
