/*
 * Checks that an image draws into a real bitmap, both by direct calls and through a whole search
 * run. The search draws through the host's Image1(), and the pixels left in the bitmap are
 * compared with the same lines drawn on a plain image. The image's own size and its bitmap's size
 * are read apart, since they part ways once the bitmap exists.
 */
#include "platform/HeadlessImage.h"

#include <gtest/gtest.h>

#include "output/Sheet.h"
#include "output/Commands.h"
#include "tests/fakes/FakeHost.h"
#include "tests/platform/ImageCanvas.h"

namespace zenkora {
namespace {

using fakes::Differences;
using fakes::ImageCanvas;

TEST(HeadlessImageTest, MakesItsBitmapOnFirstUseAtTheSizeThenAndKeepsIt) {
  HeadlessImage image;
  EXPECT_EQ(image.Width(), 900);
  EXPECT_EQ(image.Height(), 250000);
  EXPECT_EQ(image.Bitmap(), nullptr);

  // Must come before the first Canvas() call: the bitmap takes the height of that moment, 1000
  // rows instead of 250000.
  image.SetHeight(1000);
  TCanvas& canvas = image.Canvas();
  ASSERT_NE(image.Bitmap(), nullptr);
  EXPECT_EQ(&canvas, image.Bitmap());
  EXPECT_EQ(image.Bitmap()->Width(), 900);
  EXPECT_EQ(image.Bitmap()->Height(), 1000);

  canvas.SetBrushColor(clBlue);
  canvas.FillRect(TRect{0, 0, 10, 10});
  // With the bitmap made, a new size changes only what the image reports. The same canvas, its
  // 1000 rows and the blue pixel must survive.
  image.SetWidth(300);
  image.SetHeight(250000);
  EXPECT_EQ(&image.Canvas(), &canvas);
  EXPECT_EQ(image.Bitmap()->Height(), 1000);
  EXPECT_EQ(image.Bitmap()->Pixel(5, 5), clBlue);
  EXPECT_EQ(image.Width(), 300);
}

// The recording host of the other tests, with a real sheet.
struct SheetHost : fakes::FakeHost {
  using FakeHost::FakeHost;
  // Sends the run's drawing to the real bitmap.
  TImage& Image1() override { return sheet; }
  HeadlessImage sheet;
};

TEST(HeadlessImageTest, ShowsTheTwoTilesOfA3x3GridInBlueOnWhite) {
  SearchState s;
  SheetHost host(3, 3);
  RunCounterSearch(s, host);
  ASSERT_EQ(s.SolutionCount, 2);
  // One row of tiles 80 high plus 60 makes 140. Only the shown height shrinks; the bitmap keeps
  // all its rows.
  EXPECT_EQ(host.sheet.Height(), 140);
  const SheetBitmap& sheet = *host.sheet.Bitmap();
  EXPECT_EQ(sheet.Height(), 250000);

  // The two polylines as the layout places them, on a plain image.
  ImageCanvas expected(900, 300);
  expected.SetPenWidth(2);
  expected.SetPenColor(clBlue);
  const int tiles[2][10][2] = {
      {{30, 30}, {30, 30}, {50, 30}, {70, 30}, {70, 50}, {50, 50}, {30, 50}, {30, 70}, {50, 70}, {70, 70}},
      {{110, 30}, {110, 30}, {110, 50}, {110, 70}, {130, 70}, {130, 50}, {130, 30}, {150, 30}, {150, 50}, {150, 70}},
  };
  // The first point serves as MoveTo and again as LineTo, so each tile opens with a line of no
  // length, as the sheet's tiles do.
  for (const auto& tile : tiles) {
    expected.MoveTo(tile[0][0], tile[0][1]);
    for (const auto& p : tile) expected.LineTo(p[0], p[1]);
  }
  EXPECT_EQ(Differences(sheet, expected.image), "");

  for (const auto& tile : tiles)
    for (const auto& p : tile) EXPECT_EQ(sheet.Pixel(p[0], p[1]), clBlue);
  EXPECT_EQ(sheet.Pixel(40, 40), clWhite);  // between the rows of tile 1
  EXPECT_EQ(sheet.Pixel(90, 50), clWhite);  // between the tiles
  // Nothing but the first band was drawn on; the rest stays plain white.
  EXPECT_EQ(sheet.MemoryUsage().UniformBands + 1, (250000 + SheetBitmap::kBandRows - 1) / SheetBitmap::kBandRows);
  EXPECT_EQ(sheet.Pixel(450, 200000), clWhite);
}

// Comparing 300 rows is enough: the run shows 140, and both tiles end near row 70.
TEST(HeadlessImageTest, ClearingAfterARunLeavesNoTile) {
  SearchState s;
  SheetHost host(3, 3);
  RunCounterSearch(s, host);
  ClearSheet(host);
  const SheetBitmap& sheet = *host.sheet.Bitmap();
  EXPECT_EQ(Differences(sheet, ImageCanvas(900, 300).image), "");
}

}  // namespace
}  // namespace zenkora
