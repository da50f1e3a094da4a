// The paths of a grid whose paths are too many to keep, computed when
// their tiles are shown: tile i is path i + 1 of the recursive search's
// listing. A screen's tiles are consecutive paths, so a miss unranks one
// path (PathRanker) and the fast search goes on from it for a window of
// kWindow paths, kept as letters until a tile outside them is asked for.
// The window starts a little before the tile asked for, so that scrolling
// back a few rows costs nothing.
#pragma once

#include <cstdint>
#include <string>

#include "count/PathRank.h"
#include "output/TilePaths.h"

namespace zenkora {

class ComputedPaths : public TilePaths {
 public:
  static constexpr std::uint64_t kWindow = 4096;
  static constexpr std::uint64_t kBack = kWindow / 4;

  // Counts the grid's paths as the ranker does, which takes moments up to
  // 12 x 12 (under a second). Throws as PathRanker does.
  ComputedPaths(int rows, int columns);

  // The grid's paths, all of them.
  PathCount Total() const { return total_; }

  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  int MoveCount() const override { return moveCount_; }
  TileNumber Tiles() const override { return total_; }
  void Path(TileNumber i, PathArray& X, PathArray& Y) const override;
  std::string Moves(TileNumber i) const override;

  // The window held: its first tile and its tiles.
  TileNumber First() const { return first_; }
  std::uint64_t Held() const { return held_; }

 private:
  // The letters of tile i, computing the window around it when it is not
  // held.
  const char* Letters(TileNumber i) const;

  int rows_;
  int columns_;
  int moveCount_;
  mutable PathRanker ranker_;
  PathCount total_ = 0;
  mutable TileNumber first_ = 0;
  mutable std::uint64_t held_ = 0;
  mutable std::string letters_;  // held_ paths of moveCount_ letters each
};

}  // namespace zenkora
