// The frontier program shared by the counter and the sampler.
//
// Cells are processed row by row along the narrower side (the grid is
// transposed when it is wider than tall; the start and end corners map onto
// themselves). Before cell (c, r) is processed the frontier has W + 1
// positions: 0..c-1 hold the edges going down from the cells (0..c-1, r),
// c holds the edge coming from the left into (c, r), and c+1..W the edges
// coming down into row r from (c..W-1, r-1). Each position holds a plug:
//   0 no edge,
//   1 '(' and 2 ')': the two open ends of one path fragment,
//   3 the open end of the fragment that starts at the start cell.
// The end cell is the very last cell processed, so no other fragment ever
// ends at a terminal cell. Bit 63 of a key records that the one skipped cell
// of an all-even grid has been used.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "count/FrontierCount.h"

namespace zenkora::frontier {

constexpr std::uint64_t kSkipBit = std::uint64_t{1} << 63;
// No real key has bits 34..62 set.
constexpr std::uint64_t kEmptyKey = ~std::uint64_t{0};

struct Grid {
  int Width = 1;   // the narrower side, along which the frontier runs
  int Height = 1;
  bool Transposed = false;  // Width counts rows of the real grid
  bool Skip = false;        // both sides even: one cell is left out
  int Cells() const { return Width * Height; }
};

// Throws Exception for a side outside 1..kMaxSide, as the searches do.
Grid MakeGrid(int rows, int columns);

inline int Plug(std::uint64_t key, int i) { return static_cast<int>((key >> (2 * i)) & 3); }
inline std::uint64_t SetPlug(std::uint64_t key, int i, int v) {
  return (key & ~(std::uint64_t{3} << (2 * i))) | (static_cast<std::uint64_t>(v) << (2 * i));
}

// The position of the other end of the bracket at i (1 looks right, 2 left);
// 3s sit outside every pair and are passed over.
inline int Partner(std::uint64_t key, int i) {
  const int step = Plug(key, i) == 1 ? 1 : -1;
  int depth = 0;
  for (int j = i;; j += step) {
    const int p = Plug(key, j);
    if (p == 1) depth += step;
    else if (p == 2) depth -= step;
    if (depth == 0) return j;
  }
}

// What a cell's step needs to know of the grid, worked out once per cell.
struct CellStep {
  int Column = 0;            // c
  bool First = false;        // the start cell
  bool Last = false;         // the end cell
  bool Down = false;         // there is a row below
  bool Right = false;        // there is a column to the right
  bool RowEnd = false;       // the last cell of its row: keys shift for the next row
  bool MaySkip = false;      // this cell may be the one left out
  bool MustSkip = false;     // the grid leaves one cell out
  std::uint64_t Mask = 0;    // the bits of W + 1 plugs
};

CellStep MakeCellStep(const Grid& g, int cell);

// Calls emit(next) for every key that the cell can turn `key` into; the
// keys after the last cell of a row are already shifted for the next row.
// Before the shift, positions c and c+1 of next say whether the cell has
// an edge down and an edge right.
template <class Emit>
inline void ForEachSuccessor(const CellStep s, std::uint64_t key, Emit&& emit) {
  const int c = s.Column;
  const std::uint64_t skip = key & kSkipBit;
  const std::uint64_t plugs = key & ~kSkipBit;
  const int a = Plug(plugs, c);
  const int b = Plug(plugs, c + 1);
  const std::uint64_t base = plugs & ~(std::uint64_t{15} << (2 * c));
  auto put = [&](std::uint64_t next, std::uint64_t sk) {
    if (s.RowEnd) next = (next << 2) & s.Mask;
    emit(next | sk);
  };

  if (s.First) {  // the start: one edge, the start fragment's plug
    if (s.Last) emit(0);  // 1 x 1: the path of no moves
    if (s.Down) put(SetPlug(base, c, 3), 0);
    if (s.Right) put(SetPlug(base, c + 1, 3), 0);
    return;
  }
  if (s.Last) {  // the end: the start fragment arrives, nothing else is open
    if (a + b == 3 && (a == 0 || b == 0) && base == 0 && (!s.MustSkip || skip)) emit(0);
    return;
  }
  if ((a | b) == 0) {
    if (s.Down && s.Right) put(base | (std::uint64_t{9} << (2 * c)), skip);  // '(' then ')'
    if (s.MaySkip && !skip) put(base, kSkipBit);
    return;
  }
  if (a == 0 || b == 0) {  // one fragment passes through
    const std::uint64_t p = static_cast<std::uint64_t>(a | b);
    if (s.Down) put(base | (p << (2 * c)), skip);
    if (s.Right) put(base | (p << (2 * c + 2)), skip);
    return;
  }
  // Two ends meet here and the cell is full.
  if (a == 1 && b == 2) return;  // they close a loop
  if (a == 2 && b == 1) {
    put(base, skip);
  } else if (a == 1 && b == 1) {
    put(SetPlug(base, Partner(plugs, c + 1), 1), skip);
  } else if (a == 2 && b == 2) {
    put(SetPlug(base, Partner(plugs, c), 2), skip);
  } else if (a == 3) {  // the start fragment takes over b's partner
    put(SetPlug(base, Partner(plugs, c + 1), 3), skip);
  } else if (b == 3) {
    put(SetPlug(base, Partner(plugs, c), 3), skip);
  }
}

// One frontier table entry; the count is split in halves so that an entry
// takes 24 bytes rather than the 32 an aligned 128-bit member would force.
struct Entry {
  std::uint64_t Key;
  std::uint64_t Lo;
  std::uint64_t Hi;
  PathCount Count() const { return (PathCount{Hi} << 64) | Lo; }
  void SetCount(PathCount n) {
    Lo = static_cast<std::uint64_t>(n);
    Hi = static_cast<std::uint64_t>(n >> 64);
  }
};

// Throws Exception when the sum does not fit.
PathCount CheckedAdd(PathCount x, PathCount y);

// A frontier table, split by key hash into partitions small enough to merge
// in cache.
struct Layer {
  std::vector<std::vector<Entry>> Parts;
  std::uint64_t Size = 0;
};

// The table after cell `cell`: every successor of every entry, with the
// counts of equal keys summed. `in` is consumed as it is read so that the
// two tables never live whole at once.
Layer Advance(const Grid& g, int cell, Layer&& in, int threads);

int ThreadCount(const CountOptions& options);

// Fibonacci hashing: the high bits of the product pick a key's partition,
// the high bits of a second product its slot within the partition.
inline std::uint64_t PartHash(std::uint64_t k) { return k * 0x9E3779B97F4A7C15ull; }
inline std::uint64_t SlotHash(std::uint64_t k) { return (k ^ (k >> 29)) * 0xBF58476D1CE4E5B9ull; }

// Runs work(t) for t in 0..threads-1, the first on this thread; the first
// exception any of them throws is rethrown here once all have ended.
template <class F>
void RunOn(int threads, F&& work) {
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  auto guarded = [&](int t) {
    try {
      work(t);
    } catch (...) {
      if (!failed.exchange(true)) failure = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(guarded, t);
  guarded(0);
  for (auto& th : pool) th.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zenkora::frontier
