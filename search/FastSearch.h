// The fast search: the paths of the recursive search, in the same order,
// found by a depth-first search that abandons a partial path as soon as
// simple counting shows it cannot be completed.
#pragma once

#include <functional>

#include "search/PathSink.h"
#include "search/SearchState.h"

namespace zenkora {

// The rules that abandon partial paths. Each only spares nodes: with any of
// them switched off the paths and their order stay the same. Tests switch
// them off one at a time to see each one fire.
struct FastRules {
  // No free cell but the end is left with fewer than two ways in; when both
  // sides are even, one such cell may be the cell the path leaves out.
  // Where a side is odd, Forced sends the head into such a cell before it
  // loses its second way in, so this fires only where both sides are even.
  bool Degree = true;
  // The cell left out when both sides are even is of the colour opposite to
  // the corners on a chessboard colouring.
  bool SkipColour = true;
  // A free neighbour of the head that only the head can still enter is
  // entered next.
  bool Forced = true;
  // The free cells stay connected to the end cell.
  bool Connected = true;
  // The end cell is entered by the last move only.
  bool EndLast = true;
  // Called with every partial path that passes the rules (points 0..n),
  // before its moves are tried; for tests that look for dead ones.
  std::function<void(const PathArray& X, const PathArray& Y, int n)> Followed;
};

// Lists exactly the paths of the recursive search, in exactly its order,
// handing each to sink.Solution (points 0..moveCount, moveCount as
// SetSearchParameters computes it). A node is a move tried: every partial
// path formed and put through the rules counts as one step, in the tally and
// in KeepAlive's progress. Calls sink.KeepAlive every kKeepAliveInterval
// steps and stops when it returns true. rows and columns are 1..kMaxSide;
// throws Exception otherwise.
RunTally FastSearch(int rows, int columns, PathSink& sink);
RunTally FastSearch(int rows, int columns, PathSink& sink, const FastRules& rules);

// The same listing from a given path on: that path (points 0..MoveCount of
// X and Y) is handed to the sink first, then every path after it, in the
// same order, as a listing that had started at the beginning would hand
// them. With the path of a number (PathRanker::Unrank) it lists the paths
// from that number on. Throws Exception when X and Y are no path of the
// grid.
RunTally FastSearchFrom(int rows, int columns, const PathArray& X, const PathArray& Y, PathSink& sink,
                        const FastRules& rules = {});

}  // namespace zenkora
