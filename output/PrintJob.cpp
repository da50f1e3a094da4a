#include "output/PrintJob.h"

#include <algorithm>
#include <string>

#include "output/PrintPages.h"
#include "output/Sheet.h"
#include "search/Exception.h"

namespace zenkora {

int TilesPerPage(const SearchState& s) { return RowsPerPage(s) * TilesPerRow(s); }

int PrintScale(const SearchState& s) {
  return std::max(1, s.PrinterDpi / PrintScaleDivisor);
}

PageLayout FitPage(const SearchState& s, int width, int height) {
  const int scale = PrintScale(s);
  // The far end of the ink of a tile whose origin lies at sheet offset
  // origin on the page and which spans cells points.
  const auto inkEnd = [scale](int origin, int cells) {
    return scale * (origin + CellPitch * (cells - 1)) + PrintPenWidth / 2;
  };
  PageLayout page{TilesPerRow(s), RowsPerPage(s)};
  while (page.Columns > 0 &&
         inkEnd(SheetMargin + s.TileWidth * (page.Columns - 1), s.Yoko) > width)
    --page.Columns;
  while (page.Rows > 0 && inkEnd(SheetMargin + s.TileHeight * (page.Rows - 1), s.Tate) > height)
    --page.Rows;
  if (page.Columns == 0 || page.Rows == 0)
    throw Exception(
        "Not even one tile fits the page: at %1 dpi a %2 x %3 tile needs %4 x %5 printer pixels, "
        "and the page prints %6 x %7.",
        s.PrinterDpi, s.Tate, s.Yoko, inkEnd(SheetMargin, s.Yoko), inkEnd(SheetMargin, s.Tate),
        width, height);
  return page;
}

void BeginPrintJob(SearchState& s, RunHost& host) { BeginPrintJob(s, host.Printer()); }

void BeginPrintJob(SearchState& s, TPrinter& printer) {
  s.JobPrinter = &printer;
  printer.SetTitle(PrintJobTitle);
  // Asked before the document starts; a missing printer surfaces here.
  s.PrinterDpi = printer.LogPixelsX();
  printer.BeginDoc();
  TCanvas& canvas = printer.Canvas();
  canvas.SetBrushColor(clWhite);
  canvas.SetPenColor(clBlack);
  canvas.SetPenWidth(PrintPenWidth);
}

void PrintSolutionTile(SearchState& s, const PathArray& X, const PathArray& Y) {
  const std::int64_t n = s.SolutionCount;
  const PageLayout page = FitPage(s, s.JobPrinter->PageWidth(), s.JobPrinter->PageHeight());
  const int perPage = page.Columns * page.Rows;
  // The first solution never breaks the page; a break comes only before a
  // further solution, so a full last page has no empty one after it.
  if (n != 1 && (n - 1) % perPage == 0) {
    ++s.PageIndex;
    s.JobPrinter->NewPage();
  }
  PlacePrintedTile(s, page, X, Y);
}

void PlacePrintedTile(SearchState& s, const PageLayout& page, const PathArray& X,
                      const PathArray& Y) {
  const std::int64_t n = s.SolutionCount;
  const int perPage = page.Columns * page.Rows;
  s.PageTop = s.TileHeight * ((n - s.PageIndex * perPage - 1) / page.Columns) + SheetMargin;
  const int x0 = s.TileWidth * ((n - 1) % page.Columns) + SheetMargin;
  const int scale = PrintScale(s);
  // scale * (x0 + CellPitch * X[i]), as the page's geometry has it.
  DrawTile(s.JobPrinter->Canvas(), scale * x0, scale * s.PageTop, X, Y, s.MoveCount,
           scale * CellPitch);
}

void EndPrintJob(SearchState& s) { s.JobPrinter->EndDoc(); }

bool PrintPaths(const PathStore& paths, TPrinter& printer,
                const std::function<bool()>& stopped) {
  if (paths.Kept() < paths.Added())
    throw Exception("The last run found %1 paths, more than can be kept for printing (%2).",
                    paths.Added(), paths.Kept());
  PrintOptions options;
  options.Stopped = stopped;
  return PrintPages(PrintedPaths{paths, 1, 1, paths.Kept(), paths.Kept()}, printer, options)
      .Complete;
}

}  // namespace zenkora
