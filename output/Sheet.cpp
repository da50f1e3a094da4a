#include "output/Sheet.h"

#include <algorithm>

namespace zenkora {

void PrepareSheet(RunHost& host) {
  TImage& image = host.Image1();
  image.SetWidth(SheetWidth);
  image.SetHeight(SheetHeight);
  ClearSheet(host);
}

int SheetRowsShown(const TImage& image) {
  return static_cast<int>(std::clamp<std::int64_t>(image.Height(), 0, SheetHeight));
}

void ClearSheet(RunHost& host) {
  host.SuEdit().SetText("");
  TImage& image = host.Image1();
  TCanvas& canvas = image.Canvas();
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(TRect{0, 0, image.Width(), SheetRowsShown(image)});
  canvas.SetPenWidth(SheetPenWidth);
  canvas.SetPenColor(clBlue);
}

void DrawTile(TCanvas& canvas, int x0, int y0, const PathArray& X, const PathArray& Y,
              int moveCount, int pitch) {
  canvas.MoveTo(x0, y0);
  for (int i = 0; i <= moveCount; ++i) canvas.LineTo(x0 + pitch * X[i], y0 + pitch * Y[i]);
}

void DrawSolutionTile(RunHost& host, const SearchState& s, const PathArray& X,
                      const PathArray& Y) {
  const std::int64_t n = s.SolutionCount;
  const int perRow = TilesPerRow(s);
  const int x0 = static_cast<int>(s.TileWidth * ((n - 1) % perRow) + SheetMargin);
  const std::int64_t y0 = s.TileHeight * ((n - 1) / perRow) + SheetMargin;
  // A tile that no pen reaching up from it can touch the sheet's rows is
  // counted and handed on, but not drawn: a long run's tiles lie far below
  // the bitmap, where no canvas coordinate reaches.
  if (y0 - SheetPenWidth < SheetHeight) {
    DrawTile(host.Image1().Canvas(), x0, static_cast<int>(y0), X, Y, s.MoveCount);
  }
  host.TileDrawn(X, Y, s.MoveCount);
}

void FitSheet(RunHost& host, const SearchState& s) {
  // With no solution, (0 - 1) / TilesPerRow truncates to 0: one empty row
  // of tiles stays shown. The margin lies above the first row and below the
  // last.
  const std::int64_t rows = (s.SolutionCount - 1) / TilesPerRow(s) + 1;
  host.Image1().SetHeight(s.TileHeight * rows + 2 * SheetMargin);
}

void DrawKeptPaths(RunHost& host, const PathStore& paths) {
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(paths.Rows()), ItemIndexOfSide(paths.Columns()));
  PrepareSheet(host);
  PathArray X{};
  PathArray Y{};
  for (std::size_t i = 0; i < paths.Kept(); ++i) {
    paths.Path(i, X, Y);
    s.SolutionCount = static_cast<std::int64_t>(i + 1);
    DrawSolutionTile(host, s, X, Y);
  }
  FitSheet(host, s);
}

}  // namespace zenkora
