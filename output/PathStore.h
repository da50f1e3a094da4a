// The paths of the last run, kept so that the window can show every tile
// and print them again later. A run may find tens of millions of paths, so
// each is kept as its moves, two bits a move, and rebuilt when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "count/MemoryBudget.h"
#include "output/TilePaths.h"
#include "search/SearchState.h"

namespace zenkora {

class PathStore : public TilePaths {
 public:
  // Paths beyond this many bytes of moves are counted but not kept, so
  // that a run left going for hours cannot take all memory. It holds every
  // path of 8 x 8 (67,590,888 of 16 bytes, 1.08 GB) with room to spare.
  static constexpr std::size_t kDefaultByteLimit = std::size_t{2} << 30;
  // Moves are kept in blocks of this size, so that the store grows without
  // ever copying itself: a gigabyte of paths never needs two at once.
  static constexpr std::size_t kDefaultBlockBytes = std::size_t{4} << 20;
  // What the store leaves of the memory the process can get: paths stop
  // being kept before a block would take it below this, so that after a
  // long run the window still has room for a dialog, an export, another
  // run. It is more than the file dialog and a PDF export take together.
  static constexpr std::uint64_t kHeadroomBytes = std::uint64_t{128} << 20;

  // Why the paths after the kept ones were not kept.
  enum class Limit { None, Bytes, Memory };

  // available tells the memory the process can still get; it is asked
  // before each block is taken.
  explicit PathStore(std::size_t byteLimit = kDefaultByteLimit,
                     std::size_t blockBytes = kDefaultBlockBytes,
                     std::function<std::uint64_t()> available = AvailableMemory)
      : byteLimit_(byteLimit), blockBytes_(blockBytes), available_(std::move(available)) {}

  // Forgets every path and starts keeping paths of a rows x columns grid.
  // REQUIRES: 1 <= rows, columns <= kMaxSide.
  void Reset(int rows, int columns);
  // Forgets every path and holds no run's paths at all, as at the start.
  void Clear();
  // Reset since the start or the last Clear: it holds a run's paths.
  bool HoldsRun() const { return rows_ > 0; }
  // Keeps points 0..MoveCount() of X and Y, or only counts the path once
  // the byte limit is reached or a new block would leave less than
  // kHeadroomBytes of memory. A path whose block cannot be had after all
  // throws std::bad_alloc and is not counted.
  // REQUIRES: the path starts at (0, 0) and moves one cell at a time.
  void Add(const PathArray& X, const PathArray& Y);

  // The seed a run of random paths drew its paths with; forgotten with
  // the paths.
  std::optional<std::uint64_t> Seed() const { return seed_; }
  void SetSeed(std::uint64_t seed) { seed_ = seed; }

  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  int MoveCount() const override { return moveCount_; }
  std::size_t ByteLimit() const { return byteLimit_; }
  // The most paths of a rows x columns grid that the byte limit keeps.
  std::uint64_t Allowance(int rows, int columns) const;
  // Paths kept, and paths added (kept or not). The kept ones are the first.
  std::uint64_t Kept() const { return kept_; }
  TileNumber Tiles() const override { return kept_; }
  std::size_t Added() const { return added_; }
  // What ended the keeping, when Kept() < Added().
  Limit Reached() const { return reached_; }

  // Rebuilds kept path i (from 0) into points 0..MoveCount() of X and Y.
  // REQUIRES: i < Kept().
  void Path(TileNumber i, PathArray& X, PathArray& Y) const override;
  // The moves of kept path i as letters, as listings write them: R right,
  // D down, L left, U up.
  // REQUIRES: i < Kept().
  std::string Moves(TileNumber i) const override;

 private:
  static std::size_t BytesOf(int moveCount) { return (static_cast<std::size_t>(moveCount) * 2 + 7) / 8; }
  std::size_t BytesPerPath() const { return BytesOf(moveCount_); }
  const std::uint8_t* MovesOf(std::size_t i) const;

  std::size_t byteLimit_;
  std::size_t blockBytes_;
  std::function<std::uint64_t()> available_;
  Limit reached_ = Limit::None;
  int rows_ = 0;
  int columns_ = 0;
  int moveCount_ = 0;
  std::size_t perBlock_ = 1;  // paths in a block; none straddles two
  std::size_t kept_ = 0;
  std::size_t added_ = 0;
  struct BlockFree {
    void operator()(std::uint8_t* block) const;
  };
  using Block = std::unique_ptr<std::uint8_t[], BlockFree>;
  static Block NewBlock(std::size_t bytes);

  std::vector<Block> blocks_;
  std::optional<std::uint64_t> seed_;
};

}  // namespace zenkora
