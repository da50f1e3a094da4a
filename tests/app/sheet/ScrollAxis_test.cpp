#include "app/sheet/ScrollAxis.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/sheet/TileLayout.h"

namespace zenkora {
namespace {

TEST(ScrollAxisTest, StaysWithinTheSheetAndRevealsOrCentresASpan) {
  ScrollAxis axis;
  axis.SetLengths(1000, 300);
  EXPECT_EQ(axis.MaxOffset(), 700);
  axis.SetOffset(-5);
  EXPECT_EQ(axis.Offset(), 0);
  axis.ScrollBy(5000);
  EXPECT_EQ(axis.Offset(), 700);
  axis.SetLengths(500, 300);  // a shorter sheet pulls the view up
  EXPECT_EQ(axis.Offset(), 200);
  axis.SetLengths(100, 300);
  EXPECT_EQ(axis.Offset(), 0);
  EXPECT_EQ(axis.BarMaximum(), 0);

  axis.SetLengths(1000, 300);
  axis.SetOffset(100);
  axis.Reveal(150, 250);  // in view: no move
  EXPECT_EQ(axis.Offset(), 100);
  axis.Reveal(350, 450);  // below: just enough
  EXPECT_EQ(axis.Offset(), 150);
  axis.Reveal(50, 100);  // above: its start at the top
  EXPECT_EQ(axis.Offset(), 50);
  axis.Reveal(100, 600);  // longer than the view: its start
  EXPECT_EQ(axis.Offset(), 100);
  axis.Center(500, 600);
  EXPECT_EQ(axis.Offset(), 400);
  axis.Center(950, 1000);  // no further than the end
  EXPECT_EQ(axis.Offset(), 700);
}

TEST(ScrollAxisTest, ABarOfPixelsWhereTheSheetFitsAnInt) {
  ScrollAxis axis;
  axis.SetLengths(250000 - 8, 436);
  EXPECT_EQ(axis.Unit(), 1);
  EXPECT_EQ(axis.BarMaximum(), 250000 - 8 - 436);
  EXPECT_EQ(axis.BarPage(), 436);
  axis.SetBarValue(1234);
  EXPECT_EQ(axis.Offset(), 1234);
  EXPECT_EQ(axis.BarValue(), 1234);
}

// An 8 x 8 run's sheet, 3 billion pixels at 100 % and 12 billion at 400 %,
// without running 8 x 8: its last tile is within reach of the bar, and
// every pixel in reach of the keys.
TEST(ScrollAxisTest, ReachesTheLastTileOfAn8x8RunFromTheBarAndTheKeys) {
  constexpr std::uint64_t kPaths = 67590888;
  constexpr int kView = 436;
  for (const int zoom : {25, 100, 400}) {
    SCOPED_TRACE(std::to_string(zoom) + " %");
    const TileLayout layout(8, 8, zoom, 846);
    const std::int64_t content = layout.ViewY(layout.FittedHeight(kPaths));
    // Past an int from 100 % on; at 25 % the tiles fill the width.
    if (zoom >= 100) {
      ASSERT_GT(content, INT_MAX);
    }
    ScrollAxis axis;
    axis.SetLengths(content, kView);
    EXPECT_GT(axis.Unit(), 0);
    EXPECT_LE(axis.BarMaximum(), ScrollAxis::kMaxBar);
    EXPECT_GE(axis.BarPage(), 1);

    // The bar at its end shows the end, where the last tile's row lies.
    axis.SetBarValue(axis.BarMaximum());
    EXPECT_EQ(axis.Offset(), content - kView);
    EXPECT_EQ(axis.BarValue(), axis.BarMaximum());
    // The last tile's box (180 units) is in view, whole where it fits.
    const std::int64_t lastTop = layout.ViewY(layout.OriginY(kPaths - 1) - 20);
    const std::int64_t lastBottom = layout.ViewY(layout.OriginY(kPaths - 1) + 160);
    EXPECT_LT(lastTop, axis.Offset() + kView);
    EXPECT_LE(lastBottom, axis.Offset() + kView);
    if (lastBottom - lastTop <= kView) {
      EXPECT_GE(lastTop, axis.Offset());
    }

    // One step back on the bar is at most a unit; a line back from the end
    // is exactly a line.
    axis.SetBarValue(axis.BarMaximum() - 1);
    EXPECT_LE(content - kView - axis.Offset(), 2 * axis.Unit());
    axis.SetOffset(axis.MaxOffset());
    axis.ScrollBy(-40);
    EXPECT_EQ(axis.Offset(), content - kView - 40);
    EXPECT_EQ(axis.BarValue(), static_cast<int>((content - kView - 40) / axis.Unit()));

    // Halfway down the bar is halfway down the sheet, to a unit.
    axis.SetBarValue(axis.BarMaximum() / 2);
    EXPECT_NEAR(static_cast<double>(axis.Offset()), static_cast<double>(axis.MaxOffset()) / 2,
                static_cast<double>(axis.Unit()));
    // A tile in the middle of the run comes into the middle of the view.
    const std::uint64_t middle = kPaths / 2;
    const std::int64_t top = layout.ViewY(layout.OriginY(middle) - 20);
    const std::int64_t bottom = layout.ViewY(layout.OriginY(middle) + 160);
    axis.Center(top, bottom);
    EXPECT_NEAR(static_cast<double>(axis.Offset() + kView / 2),
                static_cast<double>(top + bottom) / 2, 1.0);
  }
}

}  // namespace
}  // namespace zenkora
