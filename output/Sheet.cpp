#include "output/Sheet.h"

#include <algorithm>
#include <limits>

namespace zenkora {

void PrepareSheet(RunHost& host) {
  TImage& image = host.Image1();
  image.SetWidth(SheetWidth);
  image.SetHeight(SheetHeight);
  ClearSheet(host);
}

void ClearSheet(RunHost& host) {
  host.SuEdit().SetText("");
  TImage& image = host.Image1();
  TCanvas& canvas = image.Canvas();
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(TRect{0, 0, image.Width(), image.Height()});
  canvas.SetPenWidth(2);
  canvas.SetPenColor(clBlue);
}

void DrawSolutionTile(RunHost& host, const SearchState& s, const PathArray& X,
                      const PathArray& Y) {
  const int n = s.SolutionCount;
  const int perRow = TilesPerRow(s);
  // A tile whose row starts below the sheet's bitmap would leave no pixel
  // on it, so its lines are not drawn: all but the first few thousand tiles
  // of a long run cost nothing, and their y, which on 8 x 8 outgrows an int,
  // is never formed.
  const long long rowTop = static_cast<long long>(s.TileHeight) * ((n - 1) / perRow);
  if (rowTop < SheetHeight) {
    const int x0 = s.TileWidth * ((n - 1) % perRow) + SheetMargin;
    const int y0 = static_cast<int>(rowTop) + SheetMargin;
    TCanvas& canvas = host.Image1().Canvas();
    canvas.MoveTo(x0, y0);
    for (int i = 0; i <= s.MoveCount; ++i)
      canvas.LineTo(x0 + CellPitch * X[i], y0 + CellPitch * Y[i]);
  }
  host.TileDrawn(X, Y, s.MoveCount);
}

void FitSheet(RunHost& host, const SearchState& s) {
  // With no solution, (0 - 1) / TilesPerRow truncates to 0: one empty row
  // of tiles stays shown. The margin lies above the first row and below the
  // last.
  const int rows = (s.SolutionCount - 1) / TilesPerRow(s) + 1;
  // The tile rows of 8 x 8 reach past what an int holds; the shown height
  // stops there, far below the sheet's last row of pixels anyway.
  const long long height = static_cast<long long>(s.TileHeight) * rows + 2 * SheetMargin;
  host.Image1().SetHeight(static_cast<int>(std::min<long long>(height, std::numeric_limits<int>::max())));
}

}  // namespace zenkora
