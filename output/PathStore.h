// The paths of the last run, kept so that they can be printed again later.
// A run may find hundreds of thousands of paths, so each is kept as its
// moves, two bits a move, and rebuilt when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/SearchState.h"

namespace zenkora {

class PathStore {
 public:
  // Paths beyond this many bytes of moves are counted but not kept: a run
  // left going for hours must not take all memory.
  static constexpr std::size_t kDefaultByteLimit = std::size_t{256} << 20;

  explicit PathStore(std::size_t byteLimit = kDefaultByteLimit) : byteLimit_(byteLimit) {}

  // Forgets every path and starts keeping paths of a rows x columns grid.
  // REQUIRES: 1 <= rows, columns <= kMaxSide.
  void Reset(int rows, int columns);
  // Forgets every path and holds no run's paths at all, as at the start.
  void Clear();
  // Reset since the start or the last Clear: it holds a run's paths.
  bool HoldsRun() const { return rows_ > 0; }
  // Keeps points 0..MoveCount() of X and Y, or only counts the path once
  // the byte limit is reached.
  // REQUIRES: the path starts at (0, 0) and moves one cell at a time.
  void Add(const PathArray& X, const PathArray& Y);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  int MoveCount() const { return moveCount_; }
  // Paths kept, and paths added (kept or not).
  std::size_t Kept() const { return kept_; }
  std::size_t Added() const { return added_; }

  // Rebuilds kept path i into points 0..MoveCount() of X and Y.
  // REQUIRES: i < Kept().
  void Path(std::size_t i, PathArray& X, PathArray& Y) const;

 private:
  std::size_t BytesPerPath() const { return (static_cast<std::size_t>(moveCount_) * 2 + 7) / 8; }

  std::size_t byteLimit_;
  int rows_ = 0;
  int columns_ = 0;
  int moveCount_ = 0;
  std::size_t kept_ = 0;
  std::size_t added_ = 0;
  std::vector<std::uint8_t> moves_;
};

}  // namespace zenkora
