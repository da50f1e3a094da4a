// What the sheet's view draws its tiles from: the path of tile i. A run's
// kept paths (PathStore) answer it, and so do paths computed when shown
// (ComputedPaths), for a grid whose paths are too many to keep.
#pragma once

#include <cstdint>
#include <string>

#include "search/SearchState.h"

namespace zenkora {

// A tile's number: 12 x 12's paths outnumber 64 bits.
using TileNumber = unsigned __int128;

class TilePaths {
 public:
  virtual ~TilePaths() = default;
  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  virtual int MoveCount() const = 0;
  // Tiles there are paths for, from tile 0.
  virtual TileNumber Tiles() const = 0;
  // Tile i's path into points 0..MoveCount() of X and Y.
  // REQUIRES: i < Tiles().
  virtual void Path(TileNumber i, PathArray& X, PathArray& Y) const = 0;
  // Tile i's moves as letters, as listings write them: R right, D down,
  // L left, U up. REQUIRES: i < Tiles().
  virtual std::string Moves(TileNumber i) const = 0;
};

}  // namespace zenkora
