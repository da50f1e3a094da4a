/*
 * Checks how SetSearchParameters turns two item indexes into the grid's measures, that it refuses
 * indexes out of range without touching the state, and that ResetPath clears marks and
 * coordinates.
 */
#include "search/SearchState.h"

#include <gtest/gtest.h>

#include "search/Exception.h"

namespace zenkora {
namespace {

TEST(SetSearchParametersTest, DerivesSidesMovesAndTilesFromItemIndexes) {
  struct Case {
    int rowsIndex, columnsIndex, tate, yoko, moves, tileWidth, tileHeight;
  } cases[] = {
      {0, 0, 2, 2, 2, 60, 60},        {0, 1, 2, 3, 5, 80, 60},
      {1, 0, 3, 2, 5, 60, 80},        {1, 1, 3, 3, 8, 80, 80},
      {2, 2, 4, 4, 14, 100, 100},     {2, 3, 4, 5, 19, 120, 100},
      {12, 12, 14, 14, 194, 300, 300}, {12, 13, 14, 15, 209, 320, 300},
      {13, 13, 15, 15, 224, 320, 320}, {14, 12, 16, 14, 222, 300, 340},
      {-1, 3, 1, 5, 4, 120, 40},      {14, 14, 16, 16, 254, 340, 340},
      {-1, -1, 1, 1, 0, 40, 40},
  };
  for (const Case& c : cases) {
    SearchState s;
    SetSearchParameters(s, c.rowsIndex, c.columnsIndex);
    SCOPED_TRACE(std::to_string(c.tate) + " x " + std::to_string(c.yoko));
    EXPECT_EQ(s.Tate, c.tate);
    EXPECT_EQ(s.Yoko, c.yoko);
    // One less than the cells visited, and a grid with two even sides leaves one cell out: 4 x 5
    // gives 19, 4 x 4 gives 14.
    EXPECT_EQ(s.MoveCount, c.moves);
    // Width follows the columns and height the rows, each 20 * (side + 1): 4 x 5 gives 120 by 100.
    EXPECT_EQ(s.TileWidth, c.tileWidth);
    EXPECT_EQ(s.TileHeight, c.tileHeight);
  }
}

TEST(SetSearchParametersTest, RefusesSidesTheArraysCannotHoldAndChangesNothing) {
  SearchState s;
  SetSearchParameters(s, 1, 1);
  // Each pair has one bad index, for side 17 or 0, and one good index for side 2, so storing the
  // good one before the check would show up as a changed 3.
  for (auto [r, c] : {std::pair{15, 0}, {0, 15}, {-2, 0}, {0, -2}}) {
    EXPECT_THROW(SetSearchParameters(s, r, c), Exception);
    EXPECT_EQ(s.Tate, 3);
    EXPECT_EQ(s.Yoko, 3);
    EXPECT_EQ(s.MoveCount, 8);
  }
}

TEST(ResetPathTest, LeavesOnlyTheStartCellMarkedAndBothPathsZero) {
  SearchState s;
  for (auto& column : s.Visited) column.fill(1);
  s.PathX.fill(7);
  s.PathY.fill(9);
  ResetPath(s);
  int marks = 0;
  for (auto& column : s.Visited)
    for (int m : column) marks += m;
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(s.Visited[0][0], 1);
  for (int i = 0; i < kMaxPoints; ++i) {
    ASSERT_EQ(s.PathX[i], 0);
    ASSERT_EQ(s.PathY[i], 0);
  }
}

}  // namespace
}  // namespace zenkora
