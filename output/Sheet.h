// The result sheet: every solution drawn as a blue polyline in a tile of its
// own, tiles left to right, then row after row downwards. All values are
// sheet units, one unit a pixel of the sheet's bitmap.
#pragma once

#include "output/PathStore.h"
#include "output/RunHost.h"
#include "search/SearchState.h"

namespace zenkora {

constexpr int SheetMargin = 30;
constexpr int LayoutWidth = 880;
constexpr int SheetPenWidth = 2;

// REQUIRES: SetSearchParameters has run.
inline int TilesPerRow(const SearchState& s) { return LayoutWidth / s.TileWidth; }

// The rows of the sheet that its image shows: the shown height, but never
// more than the sheet's bitmap has. A long run fits the image far taller
// than the bitmap, and nothing is drawn below it. What the PNG holds.
int SheetRowsShown(const TImage& image);

// Shows the whole sheet again, then clears it.
void PrepareSheet(RunHost& host);
// Empties the count box, paints the shown part of the sheet white and sets
// the blue pen SheetPenWidth units wide.
void ClearSheet(RunHost& host);
// Draws the path in points 0..moveCount of X and Y with the canvas's pen,
// its start cell's point at (x0, y0) and its cells pitch apart: the sheet's
// CellPitch, or the printed pages' scaled one.
void DrawTile(TCanvas& canvas, int x0, int y0, const PathArray& X, const PathArray& Y,
              int moveCount, int pitch = CellPitch);
// Draws the path in points 0..MoveCount of X and Y as tile SolutionCount,
// where the tile lies on the sheet's rows, and hands it to host.TileDrawn.
void DrawSolutionTile(RunHost& host, const SearchState& s, const PathArray& X,
                      const PathArray& Y);
// Sets the shown height to the tile rows used, however many.
void FitSheet(RunHost& host, const SearchState& s);

// Draws the kept paths on a prepared sheet as tiles 1, 2, ..., and fits it:
// the sheet of a run that found them first.
void DrawKeptPaths(RunHost& host, const PathStore& paths);

}  // namespace zenkora
