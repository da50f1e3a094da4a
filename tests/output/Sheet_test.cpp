#include "output/Sheet.h"

#include <gtest/gtest.h>

#include "output/Commands.h"
#include "output/SolutionOutput.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora {
namespace {

using fakes::CallLog;
using fakes::FakeHost;

CallLog SheetCalls(const CallLog& log, const std::string& prefix = "sheet ") {
  CallLog out;
  for (const std::string& s : log)
    if (s.rfind(prefix, 0) == 0) out.push_back(s.substr(prefix.size()));
  return out;
}

TEST(SheetTest, DrawsTheWorked3x3ExampleExactly) {
  SearchState s;
  FakeHost host(3, 3);
  RunCounterSearch(s, host);
  const CallLog expected = {
      "Brush ffffff", "FillRect 0 0 900 250000", "PenWidth 2", "Pen 0000ff",
      "MoveTo 30 30", "LineTo 30 30", "LineTo 50 30", "LineTo 70 30", "LineTo 70 50",
      "LineTo 50 50", "LineTo 30 50", "LineTo 30 70", "LineTo 50 70", "LineTo 70 70",
      "MoveTo 110 30", "LineTo 110 30", "LineTo 110 50", "LineTo 110 70", "LineTo 130 70",
      "LineTo 130 50", "LineTo 130 30", "LineTo 150 30", "LineTo 150 50", "LineTo 150 70",
  };
  EXPECT_EQ(SheetCalls(host.log), expected);
  EXPECT_EQ(host.image.width, 900);
  EXPECT_EQ(host.image.height, 140);
}

TEST(SheetTest, TilesPerRowDependsOnColumnsAlone) {
  const int expected[] = {22, 14, 11, 8, 7, 6, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2};
  for (int yoko = 1; yoko <= 16; ++yoko) {
    SearchState s;
    SetSearchParameters(s, 0, yoko - 2);
    EXPECT_EQ(TilesPerRow(s), expected[yoko - 1]) << yoko;
  }
}

TEST(SheetTest, PlacesTilesRowByRowAndFitsTheShownHeight) {
  struct Case {
    int rows, columns, tile, originX, originY, fittedHeight;
  } cases[] = {
      {2, 2, 2, 90, 30, 120},    // second tile beside the first
      {5, 5, 8, 30, 150, 1860},  // 8th tile starts the second row
      {4, 6, 256, 450, 4230, 4360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    SearchState s;
    FakeHost host(c.rows, c.columns);
    RunRecursiveSearch(s, host);
    const CallLog calls = SheetCalls(host.log);
    int moveTos = 0;
    std::string origin;
    for (const std::string& call : calls)
      if (call.rfind("MoveTo", 0) == 0 && ++moveTos == c.tile) origin = call;
    EXPECT_EQ(origin, "MoveTo " + std::to_string(c.originX) + " " + std::to_string(c.originY));
    EXPECT_EQ(host.image.height, c.fittedHeight);
  }
}

TEST(SheetTest, ARunWithNoSolutionLeavesOneEmptyRowShown) {
  SearchState s;
  SetSearchParameters(s, 2, 2);
  FakeHost host;
  s.SolutionCount = 0;
  FitSheet(host, s);
  EXPECT_EQ(host.image.height, s.TileHeight + 60);
}

TEST(SheetTest, ClearingAfterARunPaintsTheShownPartAndKeepsItsHeight) {
  SearchState s;
  FakeHost host(5, 5);
  RunCounterSearch(s, host);
  host.log.clear();
  ClearSheet(host);
  EXPECT_EQ(host.su.Text(), "");
  EXPECT_EQ(host.image.height, 1860);
  EXPECT_EQ(s.SolutionCount, 104);
  const CallLog expected = {"Brush ffffff", "FillRect 0 0 900 1860", "PenWidth 2",
                            "Pen 0000ff"};
  EXPECT_EQ(SheetCalls(host.log), expected);
}

TEST(SheetTest, ASecondRunShowsAndClearsTheWholeSheetFirst) {
  SearchState s;
  FakeHost host(5, 5);
  RunCounterSearch(s, host);
  host.log.clear();
  host.SetSize(2, 2);
  RunRecursiveSearch(s, host);
  const CallLog calls = SheetCalls(host.log);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[1], "FillRect 0 0 900 250000");
  EXPECT_EQ(host.su.Text(), "2");
  EXPECT_EQ(host.image.height, 120);
}

// A long run counts far more tiles than the bitmap's 250000 rows hold, and
// more than 2^31 on 9 x 9: every one is counted and handed on, those that
// reach the sheet's rows are drawn, and none is drawn at a wrapped or out of
// range coordinate.
TEST(SheetTest, TilesPastTheSheetsRowsAreCountedAndHandedOnButNotDrawn) {
  // 3 x 3: tiles 80 high, 11 to a row; row r starts at 30 + 80 r. Row 3124
  // starts at 249950 and is drawn into the bitmap's last rows; row 3125
  // starts at 250030, wholly below them.
  const struct {
    std::int64_t before;  // SolutionCount before the tile
    const char* count;
    const char* moveTo;   // the tile's origin, or "" when not drawn
  } cases[] = {
      {0, "1", "MoveTo 30 30"},
      {3124 * 11, "34365", "MoveTo 30 249950"},
      {3124 * 11 + 10, "34375", "MoveTo 830 249950"},
      {3125 * 11, "34376", ""},
      {(std::int64_t{1} << 31) - 1, "2147483648", ""},
      {std::int64_t{1} << 40, "1099511627777", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    SearchState s;
    SetSearchParameters(s, ItemIndexOfSide(3), ItemIndexOfSide(3));
    FakeHost host(3, 3);
    s.SolutionCount = c.before;
    PathArray X{}, Y{};
    for (int i = 0; i <= s.MoveCount; ++i) {  // R R D L L D R R
      const int row = i / 3;
      X[i] = row % 2 == 0 ? i % 3 : 2 - i % 3;
      Y[i] = row;
    }
    OutputSolution(s, host, X, Y);
    EXPECT_EQ(s.SolutionCount, c.before + 1);
    EXPECT_EQ(host.su.Text(), c.count);
    EXPECT_EQ(host.solutions, std::vector<std::string>{"RRDLLDRR"}) << "not handed on";
    const CallLog calls = SheetCalls(host.log);
    if (*c.moveTo) {
      ASSERT_EQ(calls.size(), 10u);
      EXPECT_EQ(calls.front(), c.moveTo);
    } else {
      EXPECT_TRUE(calls.empty()) << calls.front();
    }
  }
}

TEST(SheetTest, TheShownHeightOfALongRunIsReckonedPast32Bits) {
  // An 8 x 8 run lists 67,590,888 paths, four tiles of 180 to a row.
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(8), ItemIndexOfSide(8));
  FakeHost host(8, 8);
  s.SolutionCount = 67590888;
  FitSheet(host, s);
  EXPECT_EQ(host.image.height, std::int64_t{180} * 16897722 + 60);
  EXPECT_EQ(SheetRowsShown(host.image), 250000);
  // Clearing paints no more than the sheet's rows.
  host.log.clear();
  ClearSheet(host);
  EXPECT_EQ(SheetCalls(host.log)[1], "FillRect 0 0 900 250000");
  host.image.height = 1860;
  EXPECT_EQ(SheetRowsShown(host.image), 1860);
}

}  // namespace
}  // namespace zenkora
