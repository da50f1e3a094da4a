// Uniformly random paths: every path the searches would list (and the
// counter counts) is drawn with exactly the same chance.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "count/FrontierCount.h"
#include "search/SearchState.h"

namespace zenkora {

class PathSampler {
 public:
  // Builds the weights: for the frontier states before every cell, the exact
  // number of ways to finish a path, worked out from the last cell back.
  // Takes a second or two on the largest grids (the progress counts the
  // cells once); Stopped() if options.KeepAlive asked to stop. Throws
  // Exception for a side outside 1..kMaxSide, and when the memory the
  // weights need is not there (saying how much they need).
  explicit PathSampler(int rows, int columns, const CountOptions& options = {});
  ~PathSampler();
  PathSampler(PathSampler&&) noexcept;
  PathSampler& operator=(PathSampler&&) noexcept;

  // The number of paths; 0 when stopped.
  PathCount Total() const;
  bool Stopped() const;
  // Weighted states kept for drawing, over all cells.
  std::uint64_t StoredStates() const;

  // One uniformly random path into points 0..MoveCount of X and Y, in the
  // grid's own orientation. A given rng state gives the same path on every
  // platform. REQUIRES: !Stopped().
  void Draw(std::mt19937_64& rng, PathArray& X, PathArray& Y) const;

 private:
  struct Weights;
  std::unique_ptr<Weights> weights_;
};

// A uniform integer in [0, bound) from rng, by rejection, exact for any
// 128-bit bound. REQUIRES: bound > 0.
PathCount UniformBelow(std::mt19937_64& rng, PathCount bound);

}  // namespace zenkora
