/*
 * Checks what a search run sends to the printer, and the page arithmetic behind it, against a fake
 * host. A test sets the grid, the print box and the printer on the host, runs a search, then reads
 * back the host's single ordered log, where printer lines start with "print " and sheet lines with
 * "sheet ". Because both kinds share that log, the order of sheet and printer work can be compared
 * too. Layout functions are also called directly on a SearchState that has been given a grid and a
 * resolution. The later tests make the printer, the grid size or the path store fail and check
 * what state is left behind.
 */
#include "output/PrintJob.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "output/Sheet.h"
#include "output/Commands.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora {
namespace {

using fakes::CallLog;
using fakes::FakeHost;

using SearchFn = std::function<RunTally(SearchState&, RunHost&)>;
// The name goes into the trace messages, so a failure inside a loop over both searches tells which
// one it came from.
struct NamedSearch {
  const char* name;
  SearchFn run;
};
const NamedSearch kSearches[] = {
    {"counter", [](SearchState& s, RunHost& h) { return RunCounterSearch(s, h); }},
    {"recursive", [](SearchState& s, RunHost& h) { return RunRecursiveSearch(s, h); }},
};

// Keeps the order of the log and cuts the prefix off: with "print ", the line "print MoveTo 150
// 150" becomes "MoveTo 150 150". A prefix found later in a line does not count.
CallLog Calls(const CallLog& log, const std::string& prefix) {
  CallLog out;
  for (const std::string& s : log)
    if (s.rfind(prefix, 0) == 0) out.push_back(s.substr(prefix.size()));
  return out;
}

int CountStarting(const CallLog& log, const std::string& prefix) {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& s) {
    return s.rfind(prefix, 0) == 0;
  }));
}

// The printed tile of one solution, read back from its MoveTo.
struct Origin {
  int x, y;
};
std::vector<Origin> PrintedOrigins(const CallLog& log) {
  std::vector<Origin> out;
  for (const std::string& s : log) {
    Origin o;
    // Both numbers must be read for a line to count. On any other line o stays unset and is
    // dropped.
    if (std::sscanf(s.c_str(), "print MoveTo %d %d", &o.x, &o.y) == 2) out.push_back(o);
  }
  return out;
}

// The number of tiles printed before each page break.
std::vector<int> PrintedBeforeEachBreak(const CallLog& log) {
  std::vector<int> before;
  // A running total that is not reset at a break, so pages of 78 tiles give 78, 156, 234.
  int printed = 0;
  for (const std::string& c : log) {
    if (c.rfind("print MoveTo", 0) == 0) ++printed;
    if (c == "print NewPage") before.push_back(printed);
  }
  return before;
}

// At 600 dpi the scale is 5, so sheet points 30, 50 and 70 print at 150, 250 and 350. The second
// tile starts 80 units further right, at 5 * 110 = 550. Each path repeats its starting point as
// its first LineTo, which makes nine LineTo calls for nine cells.
TEST(PrintJobTest, PrintsTheWorked3x3ExampleExactlyFromBothSearches) {
  const CallLog expected = {
      "Title Vuduz Printing", "LogPixelsX", "BeginDoc", "Brush ffffff", "Pen 000000",
      "PenWidth 6",
      "MoveTo 150 150", "LineTo 150 150", "LineTo 250 150", "LineTo 350 150",
      "LineTo 350 250", "LineTo 250 250", "LineTo 150 250", "LineTo 150 350",
      "LineTo 250 350", "LineTo 350 350",
      "MoveTo 550 150", "LineTo 550 150", "LineTo 550 250", "LineTo 550 350",
      "LineTo 650 350", "LineTo 650 250", "LineTo 650 150", "LineTo 750 150",
      "LineTo 750 250", "LineTo 750 350",
      "EndDoc",
  };
  for (const NamedSearch& search : kSearches) {
    SCOPED_TRACE(search.name);
    SearchState s;
    FakeHost host(3, 3);
    host.print.SetChecked(true);
    host.printer.dpi = 600;
    search.run(s, host);
    // The whole list is compared, so an extra, missing or reordered printer call fails the test.
    EXPECT_EQ(Calls(host.log, "print "), expected);
    EXPECT_EQ(s.JobPrinter, &host.printer);
    EXPECT_EQ(s.PrinterDpi, 600);
    EXPECT_EQ(s.PageIndex, 0);
  }
}

TEST(PrintJobTest, Breaks4x6JobOfFourPagesBeforeSolutions79And157And235) {
  for (const NamedSearch& search : kSearches) {
    SCOPED_TRACE(search.name);
    SearchState s;
    FakeHost host(4, 6);
    host.print.SetChecked(true);
    search.run(s, host);
    ASSERT_EQ(s.SolutionCount, 256);
    EXPECT_EQ(TilesPerPage(s), 78);
    // PageIndex counts from 0, so the fourth page is 3.
    EXPECT_EQ(s.PageIndex, 3);

    EXPECT_EQ(PrintedBeforeEachBreak(host.log), (std::vector<int>{78, 156, 234}));

    const std::vector<Origin> origins = PrintedOrigins(host.log);
    ASSERT_EQ(origins.size(), 256u);
    struct Expect {
      int solution, pageTop, column;
    } cases[] = {{78, 1230, 5}, {79, 30, 0}, {85, 130, 0}, {256, 330, 3}};
    // Solution 256 is the 22nd tile of page four, since 256 - 234 = 22. With six columns, 21 tiles
    // before it make three full rows and three more, so it lies in row 3, column 3: top 30 + 3 *
    // 100 = 330 and x = 5 * (140 * 3 + 30) = 2250.
    for (const Expect& e : cases) {
      SCOPED_TRACE(e.solution);
      const Origin o = origins[e.solution - 1];
      EXPECT_EQ(o.y, 5 * e.pageTop);
      EXPECT_EQ(o.x, 5 * (140 * e.column + 30));
    }
    // PageTop is left at the row of the last tile printed, in sheet units and not in printer
    // pixels.
    EXPECT_EQ(s.PageTop, 330);
    EXPECT_EQ(host.log.back(), "print EndDoc");
  }
}

TEST(PrintJobTest, RowsPerPageDependsOnRowsAlone) {
  const int expected[] = {32, 21, 16, 13, 10, 9, 8, 7, 6, 5, 5, 5, 4, 4, 4, 3};
  for (int tate = 1; tate <= 16; ++tate) {
    for (int yoko : {1, 7, 16}) {
      SearchState s;
      // SetSearchParameters takes the side minus 2, so a side of 1 is passed as -1.
      SetSearchParameters(s, tate - 2, yoko - 2);
      EXPECT_EQ(RowsPerPage(s), expected[tate - 1]) << tate << " x " << yoko;
    }
  }
}

// Rows and columns are not interchangeable: 2 x 15 gives 21 rows of 2 tiles, 42 in all, while 15 x
// 2 gives 4 rows of 14, which is 56.
TEST(PrintJobTest, TilesPerPageForKnownGrids) {
  struct Case {
    int rows, columns, tiles;
  } cases[] = {{2, 2, 294}, {3, 3, 176}, {5, 5, 70}, {7, 7, 40},
               {15, 15, 8}, {2, 15, 42}, {15, 2, 56}, {4, 6, 78}};
  for (const Case& c : cases) {
    SearchState s;
    SetSearchParameters(s, c.rows - 2, c.columns - 2);
    EXPECT_EQ(TilesPerPage(s), c.tiles) << c.rows << " x " << c.columns;
  }
}

// The pairs 209 and 210 pin the step from 1 to 2. Truncation also means that doubling the
// resolution need not double the scale: 600 gives 5 but 1200 gives 11.
TEST(PrintJobTest, PrintScaleTruncatesButNeverFallsBelowOne) {
  struct Case {
    int dpi, scale;
  } cases[] = {{1, 1},   {96, 1},   {104, 1},  {105, 1},   {200, 1},   {209, 1},
               {210, 2}, {300, 2},  {360, 3},  {600, 5},   {720, 6},   {1200, 11},
               {2400, 22}};
  for (const Case& c : cases) {
    SearchState s;
    s.PrinterDpi = c.dpi;
    EXPECT_EQ(PrintScale(s), c.scale) << c.dpi;
  }
}

// A4 without margins, as the PDF printer has it.
int A4Width(int dpi) { return dpi * 2100 / 254; }
// Multiplies before dividing, so that only the final result is truncated: 600 dpi gives 1782000 /
// 254 = 7015 pixels.
int A4Height(int dpi) { return dpi * 2970 / 254; }

// On A4 at these two resolutions FitPage has to return the sheet's own columns and rows for each
// grid from 1 x 1 to 16 x 16, so the fitting leaves those prints unchanged.
TEST(PrintJobTest, TheSheetsLayoutFillsEveryA4PageAt300And600PixelsPerInch) {
  for (const int dpi : {300, 600}) {
    for (int tate = 1; tate <= 16; ++tate) {
      for (int yoko = 1; yoko <= 16; ++yoko) {
        SearchState s;
        SetSearchParameters(s, tate - 2, yoko - 2);
        s.PrinterDpi = dpi;
        EXPECT_EQ(FitPage(s, A4Width(dpi), A4Height(dpi)),
                  (PageLayout{TilesPerRow(s), RowsPerPage(s)}))
            << tate << " x " << yoko << " at " << dpi;
      }
    }
  }
}

// For 3 x 3 at scale 1 the ink of column c ends at 30 + 80 * c + 40 + 3. Column 9 ends at 793 and
// row 13 at 1113, so a page of 793 x 1113 just holds 10 by 14, and one pixel less each way loses a
// column and a row. Where there is room to spare, the sheet's layout is the upper limit, as in the
// 11 by 16 case.
TEST(PrintJobTest, APageTooSmallForTheSheetsLayoutTakesTheTilesThatFitWhole) {
  // The ink of a tile in column c ends at scale * (30 + c * TileWidth + 20 *
  // (Yoko - 1)) + 3, half the pen beyond its last point; rows alike.
  const struct {
    int dpi, rows, columns, width, height;
    PageLayout page;
  } cases[] = {
      {1200, 12, 6, A4Width(1200), A4Height(1200), {6, 4}},   // not 5 rows
      {1200, 4, 6, A4Width(1200), A4Height(1200), {6, 12}},   // not 13
      {1200, 3, 3, A4Width(1200), A4Height(1200), {11, 16}},  // as on the sheet
      {210, 3, 3, A4Width(210), A4Height(210), {10, 15}},     // scale 2: 1736 x 2455
      {96, 3, 3, A4Width(96), A4Height(96), {10, 14}},        // scale 1: 793 x 1122
      {96, 3, 3, 793, 1113, {10, 14}},  // the last tile's ink ends on the edges
      {96, 3, 3, 792, 1112, {9, 13}},   // a pixel less each way
      {600, 5, 5, 2000, 1500, {3, 2}},
      {600, 16, 16, 1653, 1653, {1, 1}},  // exactly one tile
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " at " +
                 std::to_string(c.dpi) + " on " + std::to_string(c.width) + " x " +
                 std::to_string(c.height));
    SearchState s;
    SetSearchParameters(s, c.rows - 2, c.columns - 2);
    s.PrinterDpi = c.dpi;
    const PageLayout page = FitPage(s, c.width, c.height);
    EXPECT_EQ(page.Columns, c.page.Columns);
    EXPECT_EQ(page.Rows, c.page.Rows);
  }
}

// A 16 x 16 tile at 600 dpi needs 5 * (30 + 300) + 3 = 1653 pixels each way, so 1652 in either
// direction is refused however long the other side is.
TEST(PrintJobTest, APageThatCannotHoldOneTileIsAnError) {
  const struct {
    int dpi, rows, columns, width, height;
  } cases[] = {
      {1, 3, 3, A4Width(1), A4Height(1)},  // 8 x 11 printer pixels
      {600, 16, 16, 1652, 5000},
      {600, 16, 16, 5000, 1652},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    SearchState s;
    SetSearchParameters(s, c.rows - 2, c.columns - 2);
    s.PrinterDpi = c.dpi;
    try {
      FitPage(s, c.width, c.height);
      // Reached only when FitPage returns instead of throwing. The catch is written out because
      // the start of the message is checked as well.
      ADD_FAILURE() << "a layout without a tile";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Not even one tile fits the page", 0), 0u) << e.what();
    }
  }
  // A run stops on it at its first tile, which is counted and drawn.
  SearchState s;
  FakeHost host(3, 3);
  host.print.SetChecked(true);
  host.printer.dpi = 1;
  EXPECT_THROW(RunRecursiveSearch(s, host), Exception);
  EXPECT_EQ(s.SolutionCount, 1);
  EXPECT_EQ(CountStarting(host.log, "print MoveTo"), 0);
}

TEST(PrintJobTest, OnASmallPageEveryTileIsPrintedWholeInTheFittedLayout) {
  // 4 x 6 at 600 dpi (scale 5) on 2500 x 3000 printer pixels: 3 of the
  // sheet's 6 columns and 6 of its 13 rows fit, 18 tiles a page, so the 256
  // solutions take 15 pages.
  for (const NamedSearch& search : kSearches) {
    SCOPED_TRACE(search.name);
    SearchState s;
    FakeHost host(4, 6);
    host.print.SetChecked(true);
    host.printer.pageWidth = 2500;
    host.printer.pageHeight = 3000;
    search.run(s, host);
    ASSERT_EQ(s.SolutionCount, 256);

    const std::vector<int> before = PrintedBeforeEachBreak(host.log);
    // Fourteen breaks close fourteen pages of 18 tiles, 252 in all, and the last four tiles go on
    // page fifteen.
    ASSERT_EQ(before.size(), 14u);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], 18 * int(i + 1));

    for (const std::string& c : Calls(host.log, "print LineTo ")) {
      int x = 0, y = 0;
      ASSERT_EQ(std::sscanf(c.c_str(), "%d %d", &x, &y), 2);
      // The pen is 6 wide, so its ink reaches 3 pixels to each side of a point, and the point must
      // keep that distance from the page edges.
      EXPECT_TRUE(x >= 3 && x + 3 <= 2500 && y >= 3 && y + 3 <= 3000) << c;
    }
    // Tiles run row by row across the fitted columns, from the top of each page.
    const std::vector<Origin> origins = PrintedOrigins(host.log);
    const struct {
      int solution, column, row;
    } cases[] = {{1, 0, 0}, {3, 2, 0}, {4, 0, 1}, {18, 2, 5}, {19, 0, 0}, {256, 0, 1}};
    for (const auto& e : cases) {
      SCOPED_TRACE(e.solution);
      // Solution 256 is the fourth tile of its page. Three columns are filled first, so it starts
      // row 1 at column 0.
      EXPECT_EQ(origins[e.solution - 1].x, 5 * (30 + 140 * e.column));
      EXPECT_EQ(origins[e.solution - 1].y, 5 * (30 + 100 * e.row));
    }
  }
}

TEST(PrintJobTest, LowResolutionStillPrintsTheTileAtSheetSize) {
  // At 96 pixels per inch a truncated scale of 0 would put every point at
  // (0, 0); the floor keeps the tile drawn at one pixel per sheet unit.
  SearchState s;
  FakeHost host(3, 3);
  host.print.SetChecked(true);
  host.printer.dpi = 96;
  RunRecursiveSearch(s, host);
  const CallLog calls = Calls(host.log, "print ");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo 30 30"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LineTo 70 70"), calls.end());
  // The start of the second tile, one pitch of 80 to the right of the first, shows that tiles stay
  // apart at this scale.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo 110 30"), calls.end());
}

TEST(PrintJobTest, DrawsEachSheetTileBeforeItsPageBreakAndItsPrintedTile) {
  for (const NamedSearch& search : kSearches) {
    SCOPED_TRACE(search.name);
    SearchState s;
    FakeHost host(4, 6);
    host.print.SetChecked(true);
    search.run(s, host);

    CallLog expected;
    for (int n = 1; n <= 256; ++n) {
      expected.push_back("sheet MoveTo");
      // The break comes when the next tile needs a new page, not when the old page is full. It
      // therefore falls between the sheet tile and the printed tile of the same solution.
      if (n == 79 || n == 157 || n == 235) expected.push_back("print NewPage");
      expected.push_back("print MoveTo");
    }
    // Reduces each matching line to its kind, so that the order is compared without the
    // coordinates. None of the three kinds is a prefix of another, so a line is added at most
    // once.
    CallLog seen;
    for (const std::string& c : host.log)
      for (const char* kind : {"sheet MoveTo", "print NewPage", "print MoveTo"})
        if (c.rfind(kind, 0) == 0) seen.push_back(kind);
    EXPECT_EQ(seen, expected);
  }
}

// Records the sheet's shown height at the moment the document ends.
class EndWatchingPrinter : public fakes::FakePrinter {
 public:
  EndWatchingPrinter(CallLog& log, const fakes::FakeImage& image)
      : FakePrinter(log), image_(image) {}
  void EndDoc() override {
    // The height is read before the call is passed on, so it is the one in force when the search
    // asks for the end of the document.
    heightAtEnd = image_.height;
    FakePrinter::EndDoc();
  }
  // Stays at -1 if the document is never ended, which matches neither expected height.
  int heightAtEnd = -1;

 private:
  // Held by reference to see the height change during the run, so the image must outlive this
  // printer.
  const fakes::FakeImage& image_;
};

class EndWatchingHost : public FakeHost {
 public:
  using FakeHost::FakeHost;
  TPrinter& Printer() override { return watching; }
  // Built after the FakeHost base, whose log and image it refers to. Sharing that log keeps
  // printer and sheet lines in one order.
  EndWatchingPrinter watching{log, image};
};

TEST(PrintJobTest, OpensAndEndsTheJobWhereEachSearchSays) {
  // The recursive search opens the job before it touches anything and ends
  // it before fitting the sheet; the counter search opens it after
  // preparing the sheet and ends it after fitting.
  struct Case {
    const char* name;
    bool recursive;
    // 250000 is the height of the prepared sheet and 140 the height after fitting, so the value
    // tells on which side of the fitting the job ended.
    int heightAtEnd;
  } cases[] = {{"recursive", true, 250000}, {"counter", false, 140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchState s;
    EndWatchingHost host(3, 3);
    host.print.SetChecked(true);
    if (c.recursive)
      RunRecursiveSearch(s, host);
    else
      RunCounterSearch(s, host);
    const auto title = std::find(host.log.begin(), host.log.end(), "print Title Vuduz Printing");
    const auto firstSheet = std::find_if(host.log.begin(), host.log.end(), [](const auto& e) {
      return e.rfind("sheet ", 0) == 0;
    });
    ASSERT_NE(title, host.log.end());
    EXPECT_EQ(c.recursive, title < firstSheet);
    // Stricter than the check before it: for the recursive search the title is the very first
    // entry of the log, ahead of calls of any kind.
    EXPECT_EQ(c.recursive, title == host.log.begin());
    EXPECT_EQ(host.watching.heightAtEnd, c.heightAtEnd);
    EXPECT_EQ(host.image.height, 140);
  }
}

// The recursive search has already opened its job when the size is refused, so it has to end it. A
// failure in the middle of a run is different and leaves the document without an EndDoc.
TEST(PrintJobTest, RefusedSizeEndsTheRecursiveSearchsJobAgain) {
  SearchState s;
  FakeHost host;
  host.tate.SetItemIndex(20);
  host.print.SetChecked(true);
  EXPECT_THROW(RunRecursiveSearch(s, host), Exception);
  const CallLog calls = Calls(host.log, "print ");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "Title Vuduz Printing");
  EXPECT_EQ(calls.back(), "EndDoc");
  EXPECT_EQ(CountStarting(host.log, "sheet "), 0);

  // The counter search reads the size first and never opens the job.
  FakeHost counter;
  counter.tate.SetItemIndex(20);
  counter.print.SetChecked(true);
  EXPECT_THROW(RunCounterSearch(s, counter), Exception);
  EXPECT_TRUE(Calls(counter.log, "print ").empty());
}

TEST(PrintJobTest, NoUsablePrinterStopsTheRecursiveSearchBeforeItTouchesAnything) {
  SearchState s;
  // These values differ from what a 3 x 3 run would write, so any early write to the state, the
  // count text or the image shows up.
  s.Tate = 7;
  s.Yoko = 5;
  s.SolutionCount = 12;
  FakeHost host(3, 3);
  host.image.height = 500;
  host.su.SetText("12");
  host.print.SetChecked(true);
  host.printer.failHandle = true;
  EXPECT_THROW(RunRecursiveSearch(s, host), Exception);
  EXPECT_EQ(s.Tate, 7);
  EXPECT_EQ(s.Yoko, 5);
  EXPECT_EQ(s.SolutionCount, 12);
  EXPECT_EQ(host.su.Text(), "12");
  EXPECT_EQ(host.image.height, 500);
  EXPECT_EQ(CountStarting(host.log, "sheet "), 0);
  // The title is set before the printer fails, so it is logged, while BeginDoc is not.
  EXPECT_EQ(Calls(host.log, "print "), CallLog{"Title Vuduz Printing"});
}

// The counter search turns to the printer later, so by then it has read the grid, emptied the
// count text and painted the sheet. The height stays at 250000 because the fitting is not reached.
TEST(PrintJobTest, NoUsablePrinterStopsTheCounterSearchOnAPreparedSheet) {
  SearchState s;
  s.SolutionCount = 12;
  FakeHost host(3, 4);
  host.image.height = 500;
  host.su.SetText("12");
  host.print.SetChecked(true);
  host.printer.failHandle = true;
  EXPECT_THROW(RunCounterSearch(s, host), Exception);
  EXPECT_EQ(s.Tate, 3);
  EXPECT_EQ(s.Yoko, 4);
  EXPECT_EQ(host.su.Text(), "");
  EXPECT_EQ(host.image.height, 250000);
  EXPECT_EQ(Calls(host.log, "sheet "),
            (CallLog{"Brush ffffff", "FillRect 0 0 900 250000", "PenWidth 2", "Pen 0000ff"}));
  EXPECT_EQ(Calls(host.log, "print "), CallLog{"Title Vuduz Printing"});
}

// Fails the printer's line drawing from the sheet tile of solution failAt
// on, so the failure comes in the middle of a run.
class LineFailingHost : public FakeHost {
 public:
  LineFailingHost(int rows, int columns, int failAt) : FakeHost(rows, columns), failAt_(failAt) {}
  void TileDrawn(const PathArray& X, const PathArray& Y, int moveCount) override {
    FakeHost::TileDrawn(X, Y, moveCount);
    // The sheet tile is drawn before its printed twin, so setting the flag at solution 3 already
    // fails the printing of solution 3. Nothing here clears the flag again.
    if (static_cast<int>(solutions.size()) == failAt_) printer.canvas.failLineTo = true;
  }

 private:
  int failAt_;
};

TEST(PrintJobTest, FailureInTheMiddleKeepsWhatWasCountedDrawnAndPrinted) {
  struct Case {
    const char* what;
    int rows, columns;
    bool atPageBreak;
    int failAt;      // the solution whose printing fails
    int fullyPrinted;
  } cases[] = {
      {"page break", 4, 6, true, 79, 78},
      {"line", 4, 4, false, 3, 2},
  };
  for (const Case& c : cases) {
    for (const NamedSearch& search : kSearches) {
      SCOPED_TRACE(std::string(c.what) + ", " + search.name);
      SearchState s;
      // A failAt of 0 matches no solution once one has been recorded, so in the page break case
      // only NewPage fails.
      LineFailingHost host(c.rows, c.columns, c.atPageBreak ? 0 : c.failAt);
      host.print.SetChecked(true);
      host.printer.failNewPage = c.atPageBreak;
      EXPECT_THROW(search.run(s, host), Exception);

      EXPECT_EQ(s.SolutionCount, c.failAt);
      EXPECT_EQ(host.su.Text(), std::to_string(c.failAt));
      EXPECT_EQ(CountStarting(host.log, "sheet MoveTo"), c.failAt);
      // A path of MoveCount moves has one more point than moves, and each point is a LineTo. The
      // count comes from the state because a path can leave a cell out.
      const int points = s.MoveCount + 1;
      // The failing tile adds no LineTo to the log, so only complete tiles are counted. At the
      // page break that is 78 tiles while 79 solutions are counted and drawn on the sheet.
      EXPECT_EQ(CountStarting(host.log, "print LineTo"), c.fullyPrinted * points);
      EXPECT_EQ(CountStarting(host.log, "print EndDoc"), 0);
      EXPECT_EQ(host.image.height, 250000);
      // PageIndex has already moved on to 1 when NewPage fails.
      EXPECT_EQ(s.PageIndex, c.atPageBreak ? 1 : 0);
    }
  }
}

TEST(PrintJobTest, KeptPathsPrintAgainAsTheRunPrintedThem) {
  // 4 x 6 fills four pages; 3 x 3 one tile; 2 x 2 leaves a cell out. At
  // 300 dpi the scale is 2, at 1200 it is 11.
  const struct {
    int rows, columns, dpi;
  } cases[] = {{4, 6, 1200}, {3, 3, 300}, {2, 2, 1200}, {5, 5, 600}};
  for (const auto& c : cases) {
    for (const NamedSearch& search : kSearches) {
      SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + ", " +
                   search.name);
      PathStore store;
      // The store needs the grid's size before the run adds paths to it, and it must outlive the
      // host that points to it.
      store.Reset(c.rows, c.columns);
      FakeHost host(c.rows, c.columns);
      host.keep = &store;
      host.print.SetChecked(true);
      host.printer.dpi = c.dpi;
      SearchState s;
      search.run(s, host);

      CallLog replay;
      fakes::FakePrinter printer(replay);
      // The scale follows from the resolution, so the replay matches the run only with the same
      // dpi.
      printer.dpi = c.dpi;
      PrintPaths(store, printer);
      CallLog printed;
      for (const std::string& line : host.log)
        if (line.rfind("print ", 0) == 0) printed.push_back(line);
      EXPECT_EQ(replay, printed);
      // Guards against two logs that are equal because neither contains a drawn line.
      EXPECT_GT(CountStarting(replay, "print LineTo"), 0);
    }
  }
}

TEST(PrintJobTest, PathsThatWereNotAllKeptAreNotPrintedAtAll) {
  PathStore store(4);  // one 3 x 4 path of 11 moves takes 3 bytes
  FakeHost host(3, 4);
  store.Reset(3, 4);
  host.keep = &store;
  SearchState s;
  RunCounterSearch(s, host);
  // Makes sure the store really ran out of room: after one path of 3 bytes, one byte is left of
  // its 4. Otherwise the exception below would prove nothing.
  ASSERT_LT(store.Kept(), store.Added());
  CallLog log;
  fakes::FakePrinter printer(log);
  EXPECT_THROW(PrintPaths(store, printer), Exception);
  // The refusal comes before the first printer call, so not even a title is logged.
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zenkora
