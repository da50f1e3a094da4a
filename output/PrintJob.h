// The print job: the sheet's tile layout again on paper, a page at a time,
// in black, scaled from sheet units to printer pixels.
#pragma once

#include <functional>

#include "output/PathStore.h"
#include "output/RunHost.h"
#include "search/SearchState.h"

namespace zenkora {

constexpr int PageLayoutHeight = 1300;
constexpr int PrintScaleDivisor = 105;
constexpr int PrintPenWidth = 6;
constexpr const char* PrintJobTitle = "Vuduz Printing";

inline int RowsPerPage(const SearchState& s) { return PageLayoutHeight / s.TileHeight; }
int TilesPerPage(const SearchState& s);
// Printer pixels per sheet unit. The division truncates first, but never to
// 0: below 105 pixels per inch every tile would collapse into one point.
int PrintScale(const SearchState& s);

// The tile layout of one printed page: the sheet's TilesPerRow columns and
// RowsPerPage rows, filled row by row, but never more of either than fit
// the printable area whole at PrintScale. At 300 and 600 pixels per inch an
// A4 page holds the full layout; at 1200 the tallest pages of some grids
// (12 rows: 5 x 260 sheet units) would overrun it and lose their last row.
struct PageLayout {
  int Columns = 0;
  int Rows = 0;
  bool operator==(const PageLayout&) const = default;
};

// The layout for a printable area of width x height printer pixels, the ink
// of every tile within it (the pen's half width included). Throws Exception
// when not even one tile fits.
PageLayout FitPage(const SearchState& s, int width, int height);

// Opens the job on host.Printer(): sets JobPrinter and PrinterDpi.
void BeginPrintJob(SearchState& s, RunHost& host);
// The same on a printer of the caller's choosing.
void BeginPrintJob(SearchState& s, TPrinter& printer);
// Prints tile SolutionCount on a page laid out by FitPage for the printer's
// page, after a page break when the page is full. Throws Exception when
// the page cannot hold one tile.
// REQUIRES: a job opened by BeginPrintJob.
void PrintSolutionTile(SearchState& s, const PathArray& X, const PathArray& Y);
// The same without the page break: draws tile SolutionCount in its place on
// page PageIndex + 1 of layout page, and sets PageTop.
// REQUIRES: a job opened by BeginPrintJob; the tile lies on that page.
void PlacePrintedTile(SearchState& s, const PageLayout& page, const PathArray& X,
                      const PathArray& Y);
// REQUIRES: a job opened by BeginPrintJob.
void EndPrintJob(SearchState& s);

// Prints the kept paths again as one job on printer: the pages that the run
// which found them printed with its print box ticked. Throws Exception,
// printing nothing, when the run found more paths than were kept. Once
// stopped() is true (asked before each tile) it stops, leaves the document
// unended, so that the printer drops it unsent, and returns false.
bool PrintPaths(const PathStore& paths, TPrinter& printer,
                const std::function<bool()>& stopped = {});

}  // namespace zenkora
