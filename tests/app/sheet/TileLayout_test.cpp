#include "app/sheet/TileLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "output/Sheet.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora {
namespace {

TEST(TileLayoutTest, At100PercentPlacesEveryTileWhereTheSheetDrawsIt) {
  const struct {
    int rows, columns;
  } grids[] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {4, 6}, {7, 7}, {16, 16}, {2, 15}};
  for (const auto& g : grids) {
    SCOPED_TRACE(std::to_string(g.rows) + " x " + std::to_string(g.columns));
    // What DrawSolutionTile does with tile n: its first call goes to the
    // tile's origin.
    fakes::FakeHost host(g.rows, g.columns);
    SearchState s;
    SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());
    const TileLayout layout(g.rows, g.columns, 100, 4000);
    EXPECT_EQ(layout.PerRow(), TilesPerRow(s));
    PathArray X{}, Y{};
    for (int n : {1, 2, 7, 8, 100, 7811}) {
      s.SolutionCount = n;
      host.log.clear();
      DrawSolutionTile(host, s, X, Y);
      if (layout.OriginY(n - 1) - SheetPenWidth >= SheetHeight) {
        // Past the bitmap's rows the tile is counted but not drawn.
        EXPECT_TRUE(host.log.empty()) << n;
      } else {
        ASSERT_FALSE(host.log.empty()) << n;
        EXPECT_EQ(host.log.front(), "sheet MoveTo " + std::to_string(layout.OriginX(n - 1)) + " " +
                                        std::to_string(layout.OriginY(n - 1)))
            << n;
      }
      FitSheet(host, s);
      EXPECT_EQ(layout.FittedHeight(n), host.Image1().Height()) << n;
    }
    s.SolutionCount = 0;
    FitSheet(host, s);
    EXPECT_EQ(layout.FittedHeight(0), host.Image1().Height());
    EXPECT_EQ(layout.SheetUnitsWide(), SheetWidth);
  }
}

TEST(TileLayoutTest, BelowFullSizeTheTilesFillTheViewsWidth) {
  // 7 x 7: tiles of 160, 5 to a row on the bitmap.
  const struct {
    int zoom, viewWidth, perRow;
  } cases[] = {
      {100, 3000, 5},  // at 100 % and above the bitmap's arrangement holds
      {400, 100, 5},   {75, 846, 6},  // 846 px show 1128 units: 6 tiles and the gap
      {50, 846, 10},   {25, 846, 21}, {25, 100, 5},  // never fewer than on the bitmap
  };
  for (const auto& c : cases) {
    const TileLayout layout(7, 7, c.zoom, c.viewWidth);
    EXPECT_EQ(layout.PerRow(), c.perRow) << c.zoom << "% in " << c.viewWidth;
    EXPECT_LE(layout.Scale(layout.SheetUnitsWide()),
              std::max<std::int64_t>(layout.Scale(SheetWidth), c.viewWidth + layout.Scale(20)));
  }
  // Tile 22 of a 25 % view 846 wide starts the second row.
  const TileLayout small(7, 7, 25, 846);
  EXPECT_EQ(small.OriginX(21), 30);
  EXPECT_EQ(small.OriginY(21), 30 + 160);
  EXPECT_EQ(small.Scale(small.OriginY(21)), 48);  // 47.5 rounds up
}

TEST(TileLayoutTest, FindsTheTileWhoseBoxHoldsAPoint) {
  const TileLayout layout(5, 5, 100, 0);  // 120 x 120, 7 to a row
  const struct {
    std::int64_t x, y;
    std::optional<std::uint64_t> tile;
  } cases[] = {
      {30, 30, 0},      {10, 10, 0},  {129, 129, 0},  // the box reaches 20 before the origin
      {130, 30, 1},     {9, 30, {}},  {30, 9, {}},    // the margin holds no tile
      {849, 30, 6},     {849, 130, 13}, {850, 30, {}},  // right of the seventh column
      {30, 10 + 120 * 14, 98}, {30 + 120 * 6, 10 + 120 * 14, {}},  // beyond the 100 tiles
  };
  for (const auto& c : cases)
    EXPECT_EQ(layout.TileAt(c.x, c.y, 100), c.tile) << c.x << ", " << c.y;
  EXPECT_FALSE(TileLayout(0, 0, 100, 0).TileAt(30, 30, 100));
}

TEST(TileLayoutTest, CountsTheTilesThatLieWhollyOnTheBitmap) {
  // rows of tiles that fit in 250000, times the tiles to a row
  const struct {
    int rows, columns;
    std::uint64_t held;
  } cases[] = {{15, 15, 781 * 2}, {7, 7, 1562 * 5}, {5, 5, 2083 * 7}, {8, 8, 1388 * 4}};
  for (const auto& c : cases) {
    const TileLayout layout(c.rows, c.columns, 100, 0);
    EXPECT_EQ(layout.TilesAbove(SheetHeight, 100000000), c.held) << c.rows;
    EXPECT_EQ(layout.TilesAbove(SheetHeight, 10), 10u);
  }
}

TEST(TileLayoutTest, ReckonsAn8x8RunsSheetWithoutOverflow) {
  // All 67,590,888 paths of 8 x 8: tiles of 180, 4 to a row.
  constexpr std::uint64_t kPaths = 67590888;
  const TileLayout full(8, 8, 100, 846);
  EXPECT_EQ(full.FittedHeight(kPaths), std::int64_t{180} * 16897722 + 60);  // 3,041,590,020
  EXPECT_EQ(full.OriginY(kPaths - 1), std::int64_t{180} * 16897721 + 30);
  EXPECT_EQ(full.OriginX(kPaths - 1), 30 + 180 * 3);
  EXPECT_EQ(full.TileAt(full.OriginX(kPaths - 1), full.OriginY(kPaths - 1), kPaths), kPaths - 1);
  EXPECT_EQ(full.FirstRowIn(full.OriginY(kPaths - 1)), 16897721);
  const TileLayout large(8, 8, 400, 846);
  EXPECT_EQ(large.ViewY(large.FittedHeight(kPaths)), std::int64_t{4} * 3041590020 - 32);
}

}  // namespace
}  // namespace zenkora
