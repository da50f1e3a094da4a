#include "output/PrintPages.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/Commands.h"
#include "search/NumberText.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora {
namespace {

using fakes::CallLog;
using fakes::FakeHost;
using fakes::FakePrinter;

// A4 without margins, as the PDF printer has it.
int A4Width(int dpi) { return dpi * 2100 / 254; }
int A4Height(int dpi) { return dpi * 2970 / 254; }

// The paths of a run on rows x columns (its first limit paths, in the
// recursive search's order),
// kept, and the printer calls of that run with its print box ticked at dpi.
struct KeptRun {
  PathStore store;
  CallLog printed;
};
KeptRun ListedRun(int rows, int columns, int dpi, std::int64_t limit = kNoSolutionLimit) {
  KeptRun run;
  run.store.Reset(rows, columns);
  FakeHost host(rows, columns);
  host.limit = limit;
  host.keep = &run.store;
  host.print.SetChecked(true);
  host.printer.dpi = dpi;
  SearchState s;
  RunFastSearch(s, host);
  for (const std::string& line : host.log)
    if (line.rfind("print ", 0) == 0) run.printed.push_back(line);
  return run;
}

// What one page of a print drew.
struct Page {
  std::vector<std::string> texts;  // in order, the header first on a numbered page
  struct Text {
    int x, y, height;
    std::string text;
  };
  std::vector<Text> placed;
  struct Tile {
    int x0, y0;                    // its MoveTo
    int left, top, right, bottom;  // its points' box
    std::string shape;             // its points from (x0, y0)
  };
  std::vector<Tile> tiles;
  CallLog calls;  // without the "print " prefix
};
std::vector<Page> Pages(const CallLog& log) {
  std::vector<Page> pages(1);
  int height = 0;
  for (const std::string& line : log) {
    if (line.rfind("print ", 0) != 0) continue;
    const std::string call = line.substr(6);
    if (call == "NewPage") {
      pages.emplace_back();
      continue;
    }
    Page& page = pages.back();
    page.calls.push_back(call);
    int x = 0, y = 0, n = 0;
    if (std::sscanf(call.c_str(), "Font %d", &height) == 1) continue;
    if (std::sscanf(call.c_str(), "TextOut %d %d %n", &x, &y, &n) == 2) {
      page.texts.push_back(call.substr(n));
      page.placed.push_back({x, y, height, call.substr(n)});
    } else if (std::sscanf(call.c_str(), "MoveTo %d %d", &x, &y) == 2) {
      page.tiles.push_back({x, y, x, y, x, y, ""});
    } else if (std::sscanf(call.c_str(), "LineTo %d %d", &x, &y) == 2) {
      Page::Tile& t = page.tiles.back();
      t.left = std::min(t.left, x);
      t.top = std::min(t.top, y);
      t.right = std::max(t.right, x);
      t.bottom = std::max(t.bottom, y);
      t.shape += std::to_string(x - t.x0) + "," + std::to_string(y - t.y0) + " ";
    }
  }
  return pages;
}

std::string Grouped(std::uint64_t n) { return ToGroupedDecimal(n); }

// As wide as the fake canvas draws it: half the font's height a character.
int CodePoints(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

TEST(PrintPagesTest, HeaderNamesTheGridThePathsOnThePageAndThePage) {
  const struct {
    int rows, columns;
    std::uint64_t first, last, found, page, pages;
    const char* header;
  } cases[] = {
      {7, 7, 1, 70, 111712, 1, 1596, "7 × 7 · 経路 1–70 / 111,712 · 1 / 1,596 ページ"},
      {8, 8, 1000001, 1000028, 67590888, 1, 3,
       "8 × 8 · 経路 1,000,001–1,000,028 / 67,590,888 · 1 / 3 ページ"},
      {4, 6, 256, 256, 256, 4, 4, "4 × 6 · 経路 256 / 256 · 4 / 4 ページ"},
      {9, 9, 1, 20, 0, 1, 1, "9 × 9 · 経路 1–20 · 1 / 1 ページ"},  // the total not known
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberedHeader(c.rows, c.columns, c.first, c.last, c.found, c.page, c.pages),
              c.header);
}

// The numbered pages of every path of rows x columns, on width x height at dpi.
struct NumberedPrint {
  KeptRun run;
  CallLog log;
  std::vector<Page> pages;
  PrintOutcome outcome;
};
NumberedPrint PrintNumbered(int rows, int columns, int dpi, int width, int height) {
  NumberedPrint p{ListedRun(rows, columns, dpi), {}, {}, {}};
  FakePrinter printer(p.log);
  printer.dpi = dpi;
  printer.pageWidth = width;
  printer.pageHeight = height;
  const std::uint64_t kept = p.run.store.Kept();
  PrintOptions options;
  options.Style = PageStyle::Numbered;
  p.outcome = PrintPages({p.run.store, 1, 1, kept, kept}, printer, options);
  p.pages = Pages(p.log);
  return p;
}

TEST(PrintPagesTest, NumberedPagesHoldEveryNumberOnceInOrderEachUnderItsTile) {
  const struct {
    int rows, columns, dpi, width, height;
  } cases[] = {
      {5, 5, 1200, A4Width(1200), A4Height(1200)},
      {4, 6, 600, A4Width(600), A4Height(600)},
      {6, 1, 300, 1500, 900},  // one cell wide: the numbers are wider than the tiles
      {3, 3, 96, A4Width(96), A4Height(96)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " at " +
                 std::to_string(c.dpi));
    const NumberedPrint p = PrintNumbered(c.rows, c.columns, c.dpi, c.width, c.height);
    ASSERT_TRUE(p.outcome.Complete);
    const std::uint64_t paths = p.run.store.Kept();
    ASSERT_GT(paths, 0u);
    EXPECT_EQ(p.outcome.Pages, p.pages.size());
    EXPECT_EQ(p.log.back(), "print EndDoc");

    std::vector<std::string> numbers;
    std::uint64_t number = 0;
    for (std::size_t i = 0; i < p.pages.size(); ++i) {
      const Page& page = p.pages[i];
      ASSERT_EQ(page.texts.size(), page.tiles.size() + 1);
      const std::uint64_t first = number + 1;
      const std::uint64_t last = number + page.tiles.size();
      EXPECT_EQ(page.texts[0], NumberedHeader(c.rows, c.columns, first, last, paths, i + 1,
                                              p.pages.size()));
      // Each number lies under its own tile, centred on it, in the gap
      // above the next row, and apart from its neighbours' numbers.
      for (std::size_t k = 0; k < page.tiles.size(); ++k) {
        const Page::Tile& t = page.tiles[k];
        const Page::Text& n = page.placed[k + 1];
        numbers.push_back(n.text);
        const int width = static_cast<int>(n.text.size()) * n.height / 2;
        EXPECT_LE(std::abs(n.x + width / 2 - (t.left + t.right) / 2), 1) << n.text;
        EXPECT_GT(n.y, t.bottom + PrintPenWidth / 2) << n.text;
        for (const Page::Tile& below : page.tiles) {
          if (below.left == t.left && below.top > t.top) {
            EXPECT_LT(n.y + n.height, below.top - PrintPenWidth / 2) << n.text;
          }
        }
        if (k > 0 && page.placed[k].y == n.y) {
          EXPECT_LT(page.placed[k].x + static_cast<int>(page.placed[k].text.size()) * n.height / 2,
                    n.x) << n.text;
        }
      }
      number = last;
    }
    ASSERT_EQ(number, paths);
    for (std::uint64_t n = 1; n <= paths; ++n) EXPECT_EQ(numbers[n - 1], Grouped(n));
    // The tiles are the run's paths in its order: the printed ones at the
    // same pitch differ from the described pages only by where they lie.
    const auto shapes = [](const std::vector<Page>& pages) {
      std::vector<std::string> all;
      for (const Page& page : pages)
        for (const Page::Tile& t : page.tiles) all.push_back(t.shape);
      return all;
    };
    EXPECT_EQ(shapes(p.pages), shapes(Pages(p.run.printed)));
  }
}

// count copies of the first path of rows x columns: full pages of tiles,
// however few paths the grid has.
PathStore Copies(int rows, int columns, int count) {
  PathStore copies;
  copies.Reset(rows, columns);
  const KeptRun one = ListedRun(rows, columns, 600, 1);
  PathArray X{}, Y{};
  one.store.Path(0, X, Y);
  for (int i = 0; i < count; ++i) copies.Add(X, Y);
  return copies;
}

TEST(PrintPagesTest, NumberedPagesKeepWithinThePrintableAreaWithTheirColumnsCentred) {
  const struct {
    int rows, columns, dpi, width, height;
    std::uint64_t first;
  } cases[] = {
      {7, 7, 1200, A4Width(1200), A4Height(1200), 1},
      {5, 5, 300, 2400, 3150, 1},  // Letter with a printer's margins
      {15, 16, 600, A4Width(600), A4Height(600), 1},
      {6, 1, 300, 1500, 900, 999951},  // numbers far wider than the tiles
      {3, 2, 600, A4Width(600), A4Height(600), 67590801},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " at " +
                 std::to_string(c.dpi));
    const PathStore store = Copies(c.rows, c.columns, 400);
    CallLog log;
    FakePrinter printer(log);
    printer.dpi = c.dpi;
    printer.pageWidth = c.width;
    printer.pageHeight = c.height;
    PrintOptions options;
    options.Style = PageStyle::Numbered;
    PrintPages({store, c.first, c.first, c.first + 399, 0}, printer, options);
    const Page full = Pages(log).front();

    SearchState s;
    SetSearchParameters(s, ItemIndexOfSide(c.rows), ItemIndexOfSide(c.columns));
    s.PrinterDpi = c.dpi;
    const NumberedLayout l = LayOutNumberedPage(s, c.width, c.height, c.first + 399);
    ASSERT_LT(l.PerPage(), 400);
    EXPECT_EQ(full.tiles.size(), static_cast<std::size_t>(l.PerPage()));
    const int margin = NumberedMargin * PrintScale(s);
    const int pen = PrintPenWidth / 2;
    // The ink of the tiles and their numbers; the header apart.
    int left = c.width, right = 0, bottom = 0;
    for (const Page::Tile& t : full.tiles) {
      left = std::min(left, t.left - pen);
      right = std::max(right, t.right + pen);
    }
    for (std::size_t k = 0; k < full.placed.size(); ++k) {
      const Page::Text& n = full.placed[k];
      const int end = n.x + CodePoints(n.text) * n.height / 2;
      EXPECT_GE(n.x, margin) << n.text;
      EXPECT_GE(n.y, margin) << n.text;
      EXPECT_LE(end, c.width - margin) << n.text;
      bottom = std::max(bottom, n.y + n.height);
      if (k > 0) {
        left = std::min(left, n.x);
        right = std::max(right, end);
      }
    }
    EXPECT_GE(left, margin);
    EXPECT_LE(right, c.width - margin);
    EXPECT_LE(bottom, c.height - margin);
    // Centred: as much room on the left as on the right.
    EXPECT_LE(std::abs(left - (c.width - right)), 2 + PrintScale(s)) << left << " " << right;
    // Full: one more column, or row, would not fit.
    EXPECT_GT(right + l.PitchX, c.width - margin);
    EXPECT_GT(bottom + l.PitchY, c.height - margin);
  }
}

TEST(PrintPagesTest, APageThatCannotHoldOneNumberedTileIsAnError) {
  // 16 x 16 at 600 dpi (5 pixels a unit): the drawing spans 1500 pixels
  // each way and its pen 3 more on each side; the margins take 100 all
  // round, the header 150 and the number 90 below the drawing's 1500.
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(16), ItemIndexOfSide(16));
  s.PrinterDpi = 600;
  EXPECT_EQ(LayOutNumberedPage(s, 1706, 1943, 1).PerPage(), 1);
  EXPECT_THROW(LayOutNumberedPage(s, 1705, 1943, 1), Exception);
  EXPECT_THROW(LayOutNumberedPage(s, 1706, 1942, 1), Exception);
}

TEST(PrintPagesTest, ChosenPagesPrintAsInTheWholeDocumentWithoutABlankPage) {
  // 4 x 6 at 600 dpi: 78 tiles a page, 256 paths on four pages.
  KeptRun run = ListedRun(4, 6, 600);
  const std::vector<Page> whole = Pages(run.printed);
  ASSERT_EQ(whole.size(), 4u);
  const struct {
    PageRanges ranges;
    std::vector<int> pages;  // from 1
  } cases[] = {
      {{{2, 3}}, {2, 3}},
      {{{4, 4}, {1, 1}}, {4, 1}},
      {{{3, 9}}, {3, 4}},  // past the end: left out
      {{}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    CallLog log;
    FakePrinter printer(log);
    PrintOptions options;
    options.Pages = c.ranges;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    options.PageDone = [&](std::uint64_t done, std::uint64_t of) { told.emplace_back(done, of); };
    const PrintOutcome outcome = PrintPages({run.store, 1, 1, 256, 256}, printer, options);
    EXPECT_TRUE(outcome.Complete);
    const std::vector<Page> printed = Pages(log);
    ASSERT_EQ(printed.size(), c.pages.size());
    EXPECT_EQ(outcome.Pages, c.pages.size());
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      SCOPED_TRACE(c.pages[i]);
      CallLog tiles, expected;
      for (const std::string& call : printed[i].calls)
        if (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0) tiles.push_back(call);
      for (const std::string& call : whole[c.pages[i] - 1].calls)
        if (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0) expected.push_back(call);
      EXPECT_EQ(tiles, expected);
      EXPECT_EQ(told[i], std::make_pair(std::uint64_t(i + 1), std::uint64_t(c.pages.size())));
    }
  }
}

TEST(PrintPagesTest, ARangeOfPathsPrintsThemAsARunsFirstTiles) {
  // Paths 80 to 90 of a 4 x 6 run, kept alone as a runner keeps a range:
  // on the described pages they take a run's first places; numbered, they
  // keep their numbers.
  KeptRun run = ListedRun(4, 6, 600);
  PathStore range;
  range.Reset(4, 6);
  PathArray X{}, Y{};
  for (std::size_t i = 79; i < 90; ++i) {
    run.store.Path(i, X, Y);
    range.Add(X, Y);
  }
  const std::vector<Page> whole = Pages(run.printed);
  for (const std::uint64_t firstKept : {std::uint64_t{1}, std::uint64_t{80}}) {
    const PathStore& store = firstKept == 1 ? run.store : range;
    CallLog log;
    FakePrinter printer(log);
    PrintPages({store, firstKept, 80, 90, 256}, printer, {});
    const std::vector<Page> printed = Pages(log);
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed[0].tiles.size(), 11u);
    for (std::size_t k = 0; k < 11; ++k) {
      // Where the run put its tile k + 1, the shape of its tile 80 + k.
      const Page::Tile& got = printed[0].tiles[k];
      const Page::Tile& place = whole[0].tiles[k];
      const Page::Tile& shape = whole[1].tiles[k + 1];
      EXPECT_EQ(got.x0, place.x0);
      EXPECT_EQ(got.y0, place.y0);
      EXPECT_EQ(got.right - got.x0, shape.right - shape.x0);
      EXPECT_EQ(got.bottom - got.y0, shape.bottom - shape.y0);
    }

    CallLog numberedLog;
    FakePrinter numberedPrinter(numberedLog);
    PrintOptions numbered;
    numbered.Style = PageStyle::Numbered;
    PrintPages({store, firstKept, 80, 90, 256}, numberedPrinter, numbered);
    const std::vector<Page> pages = Pages(numberedLog);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> expected = {"4 × 6 · 経路 80–90 / 256 · 1 / 1 ページ"};
    for (int n = 80; n <= 90; ++n) expected.push_back(std::to_string(n));
    EXPECT_EQ(pages[0].texts, expected);
  }
}

TEST(PrintPagesTest, AStoppedPrintLeavesTheDocumentUnended) {
  KeptRun run = ListedRun(4, 6, 600);
  CallLog log;
  FakePrinter printer(log);
  PrintOptions options;
  int asked = 0;
  options.Stopped = [&] { return ++asked > 100; };
  const PrintOutcome outcome = PrintPages({run.store, 1, 1, 256, 256}, printer, options);
  EXPECT_FALSE(outcome.Complete);
  EXPECT_EQ(outcome.Pages, 1u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "print EndDoc"), 0);
  EXPECT_EQ(Pages(log).back().tiles.size(), 100u - 78u);
}

TEST(PrintPagesTest, PathsThatWereNotKeptAreNotPrintedAtAll) {
  KeptRun run = ListedRun(3, 4, 600);
  PathStore few(4);  // one 3 x 4 path of 11 moves takes 3 bytes
  few.Reset(3, 4);
  PathArray X{}, Y{};
  for (std::size_t i = 0; i < run.store.Kept(); ++i) {
    run.store.Path(i, X, Y);
    few.Add(X, Y);
  }
  ASSERT_EQ(few.Kept(), 1u);
  for (const PrintedPaths& paths :
       {PrintedPaths{few, 1, 1, 2, 8}, PrintedPaths{few, 5, 4, 5, 8}, PrintedPaths{few, 5, 6, 6, 8}}) {
    CallLog log;
    FakePrinter printer(log);
    EXPECT_THROW(PrintPages(paths, printer, {}), Exception);
    EXPECT_TRUE(log.empty());
  }
}

}  // namespace
}  // namespace zenkora
