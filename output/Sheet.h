// The result sheet: every solution drawn as a blue polyline in a tile of its
// own, tiles left to right, then row after row downwards. All values are
// sheet units, one unit a pixel of the sheet's bitmap.
#pragma once

#include "output/RunHost.h"
#include "search/SearchState.h"

namespace zenkora {

constexpr int SheetMargin = 30;
constexpr int LayoutWidth = 880;

// REQUIRES: SetSearchParameters has run.
inline int TilesPerRow(const SearchState& s) { return LayoutWidth / s.TileWidth; }

// Shows the whole sheet again, then clears it.
void PrepareSheet(RunHost& host);
// Empties the count box, paints the shown part of the sheet white and sets
// the blue pen 2 units wide.
void ClearSheet(RunHost& host);
// Draws the path in points 0..MoveCount of X and Y as tile SolutionCount,
// unless its row of tiles starts below the sheet's SheetHeight rows.
void DrawSolutionTile(RunHost& host, const SearchState& s, const PathArray& X,
                      const PathArray& Y);
// Lowers the shown height to the tile rows used.
void FitSheet(RunHost& host, const SearchState& s);

}  // namespace zenkora
