#include "platform/SheetBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "tests/platform/ImageCanvas.h"

namespace zenkora {
namespace {

using fakes::Differences;
using fakes::ImageCanvas;

// A reproducible jumble of fills and polylines in a few colours and pen
// widths. Many points sit near band borders, and some above or below the
// bitmap. Lines span at most kMaxScratchRows and keep clear of the left and
// right edges, as tiles do: where Qt cuts a line at those edges it computes
// the y of the cut in floating point, and that can round differently in a
// band than in one big image, by a pixel.
void DrawJumble(TCanvas& canvas, int width, int height, unsigned seed, int steps) {
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const TColor colours[] = {clWhite, clBlue, clBlack, 0xFF0000, 0x00C000, 0x123456};
  const int band = SheetBitmap::kBandRows;
  auto coordinateY = [&] {
    switch (pick(0, 3)) {
      case 0: return pick(1, height / band) * band + pick(-4, 4);  // at a band border
      case 1: return pick(-60, height + 60);                       // maybe outside
      default: return pick(0, height - 1);
    }
  };
  for (int step = 0; step < steps; ++step) {
    if (pick(0, 4) == 0) {
      canvas.SetBrushColor(colours[pick(0, 5)]);
      const int left = pick(0, 2) == 0 ? pick(-20, 0) : pick(0, width);
      const int right = pick(0, 2) == 0 ? width + pick(0, 20) : pick(0, width);
      const int top = coordinateY();
      canvas.FillRect(TRect{left, top, right, top + pick(-5, 600)});
    } else {
      canvas.SetPenColor(colours[pick(1, 5)]);
      canvas.SetPenWidth(pick(0, 7));
      int x = pick(8, width - 8), y = coordinateY();
      auto across = [&](int dx) { return std::clamp(x + dx, 8, width - 8); };
      canvas.MoveTo(x, y);
      for (int i = pick(1, 12); i > 0; --i) {
        switch (pick(0, 3)) {
          case 0: x = across(pick(-40, 40)); break;
          case 1: y += pick(-40, 40); break;
          case 2: x = across(pick(-30, 30)), y += pick(-30, 30); break;
          default: y += pick(-600, 600); break;  // long, across bands
        }
        canvas.LineTo(x, y);
      }
    }
  }
}

TEST(SheetBitmapTest, MatchesOneBigImageForAnyMixOfFillsAndLines) {
  // More bands than are kept hot, so bands are packed and unpacked on the way.
  const int width = 600, height = 1800;
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SheetBitmap sheet(width, height);
    ImageCanvas expected(width, height);
    DrawJumble(sheet, width, height, seed, 80);
    DrawJumble(expected, width, height, seed, 80);
    EXPECT_EQ(Differences(sheet, expected.image), "");
    // Reading again after more drawing exercises bands that were packed
    // and made hot again in between.
    DrawJumble(sheet, width, height, seed + 100, 80);
    DrawJumble(expected, width, height, seed + 100, 80);
    EXPECT_EQ(Differences(sheet, expected.image), "");
    EXPECT_GT(sheet.MemoryUsage().PackedBands, 0);
  }
}

TEST(SheetBitmapTest, FillsExactlyItsRectangleClippedToTheBitmap) {
  struct Case {
    TRect rect;
  } cases[] = {
      {{10, 20, 30, 25}},       // inside one band
      {{0, 250, 900, 270}},     // full width across a band border
      {{-5, -5, 3, 2}},         // over the top-left corner
      {{880, 590, 950, 700}},   // over the bottom-right corner
      {{0, 0, 900, 600}},       // all of it
      {{0, 256, 900, 512}},     // exactly one band
      {{40, 40, 40, 60}},       // empty
      {{60, 60, 50, 70}},       // inverted
  };
  for (const Case& c : cases) {
    const TRect& r = c.rect;
    SCOPED_TRACE(std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
                 std::to_string(r.Right) + " " + std::to_string(r.Bottom));
    SheetBitmap sheet(900, 600);
    sheet.SetBrushColor(clBlue);
    sheet.FillRect(r);
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 900; ++x) {
        const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        wrong += sheet.Pixel(x, y) != (inside ? clBlue : clWhite);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SheetBitmapTest, ABandFilledWholeHoldsNoPixelsUntilPartlyOverdrawn) {
  SheetBitmap sheet(900, 250000);
  sheet.SetBrushColor(clBlue);
  sheet.FillRect(TRect{0, 0, 900, 250000});
  EXPECT_EQ(sheet.MemoryUsage().PixelBytes, 0u);
  EXPECT_EQ(sheet.Pixel(899, 249999), clBlue);

  sheet.SetBrushColor(clWhite);
  sheet.FillRect(TRect{100, 1000, 200, 1010});
  EXPECT_EQ(sheet.Pixel(100, 1000), clWhite);
  EXPECT_EQ(sheet.Pixel(199, 1009), clWhite);
  EXPECT_EQ(sheet.Pixel(99, 1000), clBlue);
  EXPECT_EQ(sheet.Pixel(200, 1000), clBlue);
  EXPECT_EQ(sheet.Pixel(100, 1010), clBlue);
  // Only the band drawn on holds anything: the fill, kept as a list.
  EXPECT_EQ(sheet.MemoryUsage().ListedBands, 1);
  EXPECT_EQ(sheet.MemoryUsage().HotBands, 0);
  EXPECT_EQ(sheet.MemoryUsage().UniformBands, 976);
  EXPECT_LE(sheet.MemoryUsage().PixelBytes, 64u);

  // A second fill of the whole sheet makes every band plain colour again.
  sheet.FillRect(TRect{0, 0, 900, 250000});
  EXPECT_EQ(sheet.MemoryUsage().PixelBytes, 0u);
  EXPECT_EQ(sheet.Pixel(150, 1005), clWhite);
}

TEST(SheetBitmapTest, KeepsTheLinesOfTilesAsFillsAndShowsThemExactly) {
  // 7 x 7 tiles, 5 a row, over two bands and across the border between
  // them: each tile a snake down its columns.
  const int height = 2 * SheetBitmap::kBandRows;
  SheetBitmap sheet(900, height);
  ImageCanvas expected(900, height);
  for (TCanvas* canvas : {static_cast<TCanvas*>(&sheet), static_cast<TCanvas*>(&expected)}) {
    canvas->SetBrushColor(clWhite);
    canvas->FillRect(TRect{0, 0, 900, height});
    canvas->SetPenWidth(2);
    canvas->SetPenColor(clBlue);
    for (int tile = 0; tile < 10; ++tile) {
      const int x0 = 30 + 160 * (tile % 5), y0 = 30 + 160 * (tile / 5) + tile % 2;
      canvas->MoveTo(x0, y0);
      for (int column = 0; column < 7; ++column)
        for (int row = 0; row < 7; ++row)
          canvas->LineTo(x0 + 20 * column, y0 + 20 * (column % 2 ? 6 - row : row));
    }
  }
  EXPECT_EQ(Differences(sheet, expected.image), "");
  EXPECT_EQ(sheet.MemoryUsage().ListedBands, 2);
  // Far less than the band's pixels at a bit each.
  EXPECT_LT(sheet.MemoryUsage().PixelBytes, 900u * SheetBitmap::kBandRows / 8);
}

TEST(SheetBitmapTest, KeepsThePictureOutsideALaterSmallerFill) {
  SheetBitmap sheet(900, 3000);
  ImageCanvas expected(900, 3000);
  for (TCanvas* canvas : {static_cast<TCanvas*>(&sheet), static_cast<TCanvas*>(&expected)}) {
    DrawJumble(*canvas, 900, 3000, 7, 50);
    canvas->SetBrushColor(clWhite);
    canvas->FillRect(TRect{0, 0, 900, 1000});
  }
  EXPECT_EQ(Differences(sheet, expected.image), "");
  EXPECT_EQ(sheet.Pixel(450, 500), clWhite);
}

TEST(SheetBitmapTest, DiscardsWhatFallsBelowTheBottom) {
  SheetBitmap sheet(900, 1000);
  ImageCanvas expected(900, 1300);
  for (TCanvas* canvas : {static_cast<TCanvas*>(&sheet), static_cast<TCanvas*>(&expected)}) {
    canvas->SetPenWidth(2);
    canvas->SetPenColor(clBlue);
    canvas->MoveTo(30, 990);
    canvas->LineTo(30, 1010);   // crosses the bottom edge
    canvas->LineTo(300, 999);
    canvas->MoveTo(30, 1100);
    canvas->LineTo(800, 1200);  // wholly below
    canvas->SetBrushColor(clBlack);
    canvas->FillRect(TRect{500, 995, 600, 1100});
  }
  EXPECT_EQ(Differences(sheet, expected.image.copy(0, 0, 900, 1000)), "");
  EXPECT_EQ(sheet.Pixel(30, 999), clBlue);
}

TEST(SheetBitmapTest, DrawsFarDownTheSheetExactlyAsNearTheTop) {
  // Below y = 32767 one big image would show nothing; the bands must.
  SheetBitmap sheet(900, 250000);
  sheet.SetBrushColor(clWhite);
  sheet.FillRect(TRect{0, 0, 900, 250000});
  const int offsets[] = {0, 32767 - 40, 65536 - 3, 249700};
  for (int dy : offsets) {
    sheet.SetPenWidth(2);
    sheet.SetPenColor(clBlue);
    sheet.MoveTo(30, dy + 30);
    sheet.LineTo(30, dy + 30);
    for (int i = 0; i < 12; ++i) sheet.LineTo(30 + 60 * i, dy + 30 + (i % 2 ? 200 : 0));
    sheet.SetPenWidth(5);
    sheet.LineTo(870, dy + 299);
  }
  const QImage top = sheet.Copy(QRect(0, 0, 900, 300));
  for (int dy : offsets) {
    SCOPED_TRACE(dy);
    EXPECT_EQ(Differences(sheet, top, dy), "");
  }
  EXPECT_EQ(sheet.Pixel(30, 249700 + 30), clBlue);
}

TEST(SheetBitmapTest, CopyAndRowsShowWhiteBeyondTheBitmap) {
  SheetBitmap sheet(100, 50);
  sheet.SetBrushColor(clBlue);
  sheet.FillRect(TRect{0, 0, 100, 50});
  const QImage copy = sheet.Copy(QRect(90, 40, 20, 20));
  EXPECT_EQ(copy.size(), QSize(20, 20));
  EXPECT_EQ(copy.pixel(9, 9), qRgb(0, 0, 255));
  EXPECT_EQ(copy.pixel(10, 9), qRgb(255, 255, 255));
  EXPECT_EQ(copy.pixel(9, 10), qRgb(255, 255, 255));

  std::uint8_t row[3 * 102];
  sheet.ReadRgbRow(49, 102, row);
  EXPECT_EQ(std::vector<int>(row + 297, row + 306), std::vector<int>({0, 0, 255, 255, 255, 255, 255, 255, 255}));
  sheet.ReadRgbRow(50, 102, row);
  EXPECT_EQ(std::vector<int>(row, row + 3), std::vector<int>({255, 255, 255}));
}

TEST(SheetBitmapTest, KeepsABandOfManyColoursExact) {
  const int height = SheetBitmap::kBandRows * (SheetBitmap::kHotBands + 2);
  SheetBitmap sheet(900, height);
  ImageCanvas expected(900, height);
  auto both = [&](auto draw) {
    draw(static_cast<TCanvas&>(sheet));
    draw(static_cast<TCanvas&>(expected));
  };
  // More colours in band 0 than a palette takes, in more fills than a band
  // keeps as a list.
  both([](TCanvas& c) {
    for (int i = 0; i < static_cast<int>(SheetBitmap::kMaxFills) + 300; ++i) {
      c.SetBrushColor(static_cast<TColor>(i * 0x010203) & 0xFFFFFF);
      c.FillRect(TRect{i % 300 * 3, 10 + i % 7, i % 300 * 3 + 2, 200});
    }
  });
  // Push band 0 out of the hot set, then draw on it again.
  both([&](TCanvas& c) {
    for (int b = 1; b * SheetBitmap::kBandRows < height; ++b) {
      c.MoveTo(0, b * SheetBitmap::kBandRows + 100);
      c.LineTo(899, b * SheetBitmap::kBandRows + 120);
    }
  });
  EXPECT_EQ(sheet.MemoryUsage().PlainBands, 1);
  EXPECT_EQ(Differences(sheet, expected.image), "");
  both([](TCanvas& c) {
    c.MoveTo(0, 0);
    c.LineTo(899, 255);
  });
  EXPECT_EQ(Differences(sheet, expected.image), "");
}

}  // namespace
}  // namespace zenkora
