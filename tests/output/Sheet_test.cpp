#include "output/Sheet.h"

#include <gtest/gtest.h>

#include <limits>

#include "output/Commands.h"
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

// 7 x 7 tiles are 160 units tall, 5 a row: row 1562 starts at 249920, on
// the sheet, and row 1563 at 250080, below its last row; the row of tile
// 20,000,000 would start past what an int holds.
TEST(SheetTest, DrawsNoLineOfATileWhoseRowStartsBelowTheSheetButStillHandsItOn) {
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(7), ItemIndexOfSide(7));
  PathArray X{}, Y{};
  X[1] = 1;
  struct Case {
    int tile;
    std::string moveTo;  // the tile's first call; none when it is not drawn
  } cases[] = {
      {5 * 1562 + 1, "MoveTo 30 249950"},
      {5 * 1562, "MoveTo 670 249790"},
      {5 * 1563 + 1, ""},
      {20000000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    FakeHost host(7, 7);
    s.SolutionCount = c.tile;
    DrawSolutionTile(host, s, X, Y);
    const CallLog calls = SheetCalls(host.log);
    if (c.moveTo.empty()) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 50u);  // MoveTo, then LineTo to each of 49 points
      EXPECT_EQ(calls.front(), c.moveTo);
    }
    EXPECT_EQ(host.solutions.size(), 1u);
  }
}

// 8 x 8 has 67,590,888 paths, 4 tiles of 180 units a row: their rows end
// past what an int holds.
TEST(SheetTest, FitsTheShownHeightOfEightByEightToWhatAnIntHolds) {
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(8), ItemIndexOfSide(8));
  FakeHost host;
  s.SolutionCount = 67590888;
  FitSheet(host, s);
  EXPECT_EQ(host.image.height, std::numeric_limits<int>::max());
  s.SolutionCount = 4 * 1000;
  FitSheet(host, s);
  EXPECT_EQ(host.image.height, 180 * 1000 + 60);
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

}  // namespace
}  // namespace zenkora
