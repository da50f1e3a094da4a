// Any path of a grid by its number in the recursive search's listing, and a
// path's number, without listing: Unrank and Rank.
//
// The recursive search tries right, down, left, up at every point, so the
// paths that start with a given partial path (its completions) take
// consecutive numbers, and the blocks of the moves tried from its head
// split that block in this order. Unrank walks from the start and at each
// point takes the move whose block holds the number sought; Rank adds up
// the blocks of the moves passed over.
//
// The completions of a partial path are the whole paths that contain its
// edges: the searches' paths counted under rules that hold each cell the
// partial path has left to the two edges it took. They are counted by
// joining, across the head's cell, the layers of the cells before it,
// worked out forwards, with those of the cells after it, worked out
// backwards (LayerSweep.h). A step fixes the edges of one cell, the head it
// leaves, so every layer on the far side of that cell stays good: a step
// costs the cells between the head and the nearest layer kept (the start of
// its row, or the head's last place) rather than a count of the grid.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "count/FrontierCount.h"
#include "search/SearchState.h"

namespace zenkora {

class PathRanker {
 public:
  // Plans the grid's layers and works out every row's completions backwards
  // from the end; options.KeepAlive hears of the cells (Cell of Cells), and
  // returning true stops the build (Stopped()). Throws Exception for a side
  // outside 1..kMaxSide, and when the memory runs out.
  explicit PathRanker(int rows, int columns, const CountOptions& options = {});
  ~PathRanker();
  PathRanker(PathRanker&&) noexcept;
  PathRanker& operator=(PathRanker&&) noexcept;

  bool Stopped() const;
  // The number of paths; 0 when stopped.
  PathCount Total() const;

  // Path n (1..Total()) of the recursive search's listing, into points
  // 0..MoveCount of X and Y. KeepAlive hears of the moves made (Cell of
  // Cells); false when it stopped the walk. Throws Exception when there is
  // no path n. REQUIRES: !Stopped().
  bool Unrank(PathCount n, PathArray& X, PathArray& Y);
  // The number of the path whose moves are `moves` (R right, D down, L
  // left, U up), or nothing when KeepAlive stopped the walk. Throws
  // Exception saying why when the letters are no path of the grid.
  // REQUIRES: !Stopped().
  std::optional<PathCount> Rank(const std::string& moves);

 private:
  struct Walk;
  std::unique_ptr<Walk> walk_;
};

// Path n of the rows x columns grid in the recursive search's listing, as
// letters, and the number of a path given as letters; each builds a ranker.
// Throw as PathRanker does.
std::string Unrank(int rows, int columns, PathCount n);
PathCount Rank(int rows, int columns, const std::string& moves);

}  // namespace zenkora
