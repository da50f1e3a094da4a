#include "output/NumberedPage.h"

#include <algorithm>

#include "search/NumberText.h"
#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "search/Exception.h"

namespace zenkora {
namespace {

// An upper bound of how wide a number is drawn at font height: a digit of
// the usual faces is at most 0.6 of the height wide, a comma less. The
// columns are spaced for it before any canvas measures a number.
int WidestNumber(std::uint64_t largest, int height) {
  const std::size_t chars = ToGroupedDecimal(largest).size();
  return static_cast<int>((chars * height * 5 + 7) / 8);
}

}  // namespace

NumberedLayout LayOutNumberedPage(const SearchState& s, int width, int height,
                                  std::uint64_t largestNumber) {
  NumberedLayout l;
  l.Scale = PrintScale(s);
  l.Width = width;
  l.Height = height;
  const int pen = PrintPenWidth / 2;
  const int margin = NumberedMargin * l.Scale;
  const int drawnWidth = CellPitch * (s.Yoko - 1) * l.Scale;
  const int drawnHeight = CellPitch * (s.Tate - 1) * l.Scale;
  const int numberHeight = NumberFontHeight * l.Scale;
  const int numberWidth = WidestNumber(largestNumber, numberHeight);
  // A column's ink: the drawing or its number, whichever is wider; the
  // numbers of neighbouring columns stay a cell's pitch apart.
  const int columnWidth = std::max(drawnWidth + 2 * pen, numberWidth);
  l.PitchX = std::max(s.TileWidth * l.Scale, numberWidth + CellPitch * l.Scale);
  // The sheet's row pitch leaves room for the number in the gap below a
  // drawing: 40 units, of which the number takes 18.
  l.PitchY = s.TileHeight * l.Scale;
  // A row's ink below its origin: the drawing, the gap and the number.
  const int rowDepth = drawnHeight + (NumberGap + NumberFontHeight) * l.Scale;

  l.HeaderTop = margin;
  l.Top = margin + (HeaderFontHeight + HeaderGap) * l.Scale + pen;
  const int across = width - 2 * margin - columnWidth;
  const int down = height - margin - l.Top - rowDepth;
  l.Columns = across < 0 ? 0 : 1 + across / l.PitchX;
  l.Rows = down < 0 ? 0 : 1 + down / l.PitchY;
  if (l.Columns == 0 || l.Rows == 0)
    throw Exception(
        "Not even one numbered tile fits the page: at %1 dpi a %2 x %3 tile with its number "
        "needs %4 x %5 printer pixels inside the margins, and the page prints %6 x %7.",
        s.PrinterDpi, s.Tate, s.Yoko, 2 * margin + columnWidth,
        l.Top + rowDepth + margin, width, height);
  const int blockWidth = (l.Columns - 1) * l.PitchX + columnWidth;
  l.BlockLeft = (width - blockWidth) / 2;
  l.Left = l.BlockLeft + (columnWidth - drawnWidth) / 2;
  return l;
}

std::string NumberedHeader(int rows, int columns, std::uint64_t first, std::uint64_t last,
                           std::uint64_t found, std::uint64_t page, std::uint64_t pages) {
  std::string text = std::to_string(rows) + " × " + std::to_string(columns) + " · 経路 " +
                     ToGroupedDecimal(first);
  if (last != first) text += "–" + ToGroupedDecimal(last);
  if (found != 0) text += " / " + ToGroupedDecimal(found);
  return text + " · " + ToGroupedDecimal(page) + " / " + ToGroupedDecimal(pages) + " ページ";
}

void DrawNumberedHeader(TCanvas& canvas, const NumberedLayout& l, const std::string& header) {
  canvas.SetFontHeight(HeaderFontHeight * l.Scale);
  // Along the columns' left edge, unless that would run it off the page.
  const int margin = NumberedMargin * l.Scale;
  const int x = std::max(margin, std::min(l.BlockLeft, l.Width - margin - canvas.TextWidth(header)));
  canvas.TextOut(x, l.HeaderTop, header);
}

void DrawNumberedTile(TCanvas& canvas, const NumberedLayout& l, const SearchState& s, int slot,
                      std::uint64_t number, const PathArray& X, const PathArray& Y) {
  const int x0 = l.Left + (slot % l.Columns) * l.PitchX;
  const int y0 = l.Top + (slot / l.Columns) * l.PitchY;
  DrawTile(canvas, x0, y0, X, Y, s.MoveCount, CellPitch * l.Scale);
  const std::string text = ToGroupedDecimal(number);
  canvas.SetFontHeight(NumberFontHeight * l.Scale);
  const int centre = x0 + CellPitch * (s.Yoko - 1) * l.Scale / 2;
  canvas.TextOut(centre - canvas.TextWidth(text) / 2,
                 y0 + (CellPitch * (s.Tate - 1) + NumberGap) * l.Scale, text);
}

}  // namespace zenkora
