/*
 * Prints a stretch of kept paths, or chosen pages of it, as one printer job. PrintPages checks
 * that the paths were kept, opens the job, has a PagePlan work out how many tiles a page takes,
 * then walks the clipped page ranges, rebuilding one path per tile into two reused arrays. A
 * tile's place follows from its position in the whole document, so a page has the same tiles
 * whichever others are printed.
 */
#include "output/PrintPages.h"

#include <algorithm>

#include "search/Exception.h"

namespace zenkora {
namespace {

SearchState GridOf(int rows, int columns) {
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(rows), ItemIndexOfSide(columns));
  return s;
}

// Each range clipped to the document's pages; the empty ones dropped.
PageRanges Clipped(const PageRanges& ranges, std::uint64_t pages) {
  // No ranges means the whole document as one range; an empty document gives no range at all.
  if (ranges.empty()) return pages == 0 ? PageRanges{} : PageRanges{{1, pages}};
  PageRanges clipped;
  for (auto [from, to] : ranges) {
    // With 6 pages, {0, 3} and {5, 9} become {1, 3} and {5, 6}, while {7, 8} becomes {7, 6} and is
    // dropped. Overlaps are not merged, so a shared page prints twice.
    from = std::max<std::uint64_t>(from, 1);
    to = std::min(to, pages);
    if (from <= to) clipped.emplace_back(from, to);
  }
  return clipped;
}

}  // namespace

PagePlan::PagePlan(PageStyle style, int rows, int columns, int dpi, int width, int height,
                   std::uint64_t largestNumber)
    : style_(style) {
  SearchState s = GridOf(rows, columns);
  s.PrinterDpi = dpi;
  if (style == PageStyle::Described) {
    described_ = FitPage(s, width, height);
    // At least 1, since FitPage throws otherwise; Pages() divides by it.
    perPage_ = static_cast<std::uint64_t>(described_.Columns) * described_.Rows;
  } else {
    numbered_ = LayOutNumberedPage(s, width, height, largestNumber);
    perPage_ = static_cast<std::uint64_t>(numbered_.PerPage());
  }
}

std::uint64_t PagesSelected(const PageRanges& ranges, std::uint64_t pages) {
  std::uint64_t selected = 0;
  for (const auto& [from, to] : Clipped(ranges, pages)) selected += to - from + 1;
  return selected;
}

PrintOutcome PrintPages(const PrintedPaths& paths, TPrinter& printer, const PrintOptions& options) {
  const PathStore& store = paths.Paths;
  const std::uint64_t tiles = paths.Tiles();
  // The unsigned subtraction cannot wrap: tiles > 0 gives Last >= First, and the test before it
  // First >= FirstKept.
  if (tiles > 0 && (paths.First < paths.FirstKept || paths.Last - paths.FirstKept >= store.Kept()))
    throw Exception("The last run found %1 paths, more than can be kept for printing (%2).",
                    store.Added(), store.Kept());
  // A record of its own, so that the window's stays as its run left it.
  SearchState s = GridOf(store.Rows(), store.Columns());
  // Sets s.PrinterDpi, so it must come before the plan.
  BeginPrintJob(s, printer);
  s.PageIndex = 0;
  const PagePlan plan(options.Style, s.Tate, s.Yoko, s.PrinterDpi, printer.PageWidth(),
                      printer.PageHeight(), std::max<std::uint64_t>(paths.Last, 1));
  const std::uint64_t perPage = plan.PerPage();
  const std::uint64_t pages = plan.Pages(tiles);
  const PageRanges ranges = Clipped(options.Pages, pages);
  const std::uint64_t selected = PagesSelected(ranges, pages);
  TCanvas& canvas = printer.Canvas();
  PrintOutcome outcome;
  PathArray X{};
  PathArray Y{};
  for (const auto& [from, to] : ranges) {
    for (std::uint64_t page = from; page <= to; ++page) {
      // The page after the first one printed is a new one, as in a run.
      if (outcome.Pages > 0) printer.NewPage();
      s.PageIndex = static_cast<std::int64_t>(page - 1);
      const std::uint64_t begin = (page - 1) * perPage;  // tiles before the page
      const std::uint64_t end = std::min(tiles, begin + perPage);
      if (options.Style == PageStyle::Numbered)
        DrawNumberedHeader(canvas, plan.Numbered(),
                           NumberedHeader(s.Tate, s.Yoko, paths.First + begin,
                                          paths.First + end - 1, paths.Found, page, pages));
      for (std::uint64_t tile = begin; tile < end; ++tile) {
        // Complete stays false, and Pages leaves out the page broken off.
        if (options.Stopped && options.Stopped()) return outcome;
        // With First 41, FirstKept 1 and 20 tiles a page, page 2 begins at tile 20: path number
        // 61, kept path 60, and SolutionCount 21, which PlacePrintedTile puts in the top row.
        const std::uint64_t number = paths.First + tile;
        store.Path(number - paths.FirstKept, X, Y);
        if (options.Style == PageStyle::Described) {
          s.SolutionCount = static_cast<std::int64_t>(tile + 1);
          PlacePrintedTile(s, plan.Described(), X, Y);
        } else {
          DrawNumberedTile(canvas, plan.Numbered(), s, static_cast<int>(tile - begin), number, X,
                           Y);
        }
      }
      ++outcome.Pages;
      if (options.PageDone) options.PageDone(outcome.Pages, selected);
    }
  }
  EndPrintJob(s);
  outcome.Complete = true;
  return outcome;
}

}  // namespace zenkora
