#include "app/sheet/SheetPainter.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "output/Commands.h"
#include "output/HeadlessHost.h"
#include "output/Sheet.h"
#include "platform/HeadlessImage.h"

namespace zenkora {
namespace {

constexpr std::uint64_t k7x7Paths = 111712;
const QColor kBackground(0xd0, 0xd0, 0xd0);

// Pixels where two images of one size differ, and the first of them.
std::string Differences(const QImage& have, const QImage& want) {
  if (have.size() != want.size()) return "sizes differ";
  int count = 0;
  std::string first;
  const int width = have.width();
  for (int y = 0; y < have.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(have.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(want.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if ((a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF)) continue;
      if (count++ == 0) first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ;" + first;
}

// Every path of 7 x 7 found by the fast search in the runner's way: drawn
// on the sheet's bitmap, and kept.
class SheetPainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    image = std::make_unique<HeadlessImage>();
    paths = std::make_unique<PathStore>();
    paths->Reset(7, 7);
    HeadlessHost host(7, 7, *image);
    host.OnTileDrawn = [](const PathArray& X, const PathArray& Y, int) { paths->Add(X, Y); };
    SearchState s;
    RunFastSearch(s, host);
    ASSERT_EQ(paths->Kept(), k7x7Paths);
  }
  static void TearDownTestSuite() {
    image.reset();
    paths.reset();
  }

  static SheetScene Whole() {
    SheetScene scene;
    scene.drawn = true;
    scene.tiles = scene.reach = scene.found = k7x7Paths;
    scene.wholeSheet = false;
    return scene;
  }
  QImage Paint(const TileLayout& layout, const SheetScene& scene, std::int64_t left,
               std::int64_t top, int width, int height) const {
    QImage out(width, height, QImage::Format_RGB32);
    painter.Paint(out, layout, scene, *paths, left, top);
    return out;
  }

  static std::unique_ptr<HeadlessImage> image;
  static std::unique_ptr<PathStore> paths;
  SheetPainter painter{kBackground, QApplication::font()};
};

std::unique_ptr<HeadlessImage> SheetPainterTest::image;
std::unique_ptr<PathStore> SheetPainterTest::paths;

TEST_F(SheetPainterTest, At100PercentEveryRowOfTheBitmapIsPaintedPixelForPixel) {
  // The view shows the sheet from its point (2, 8); its 249992 rows from
  // there are the bitmap's, the tile row cut by its bottom edge included.
  const TileLayout layout(7, 7, 100, 846);
  const SheetBitmap& bitmap = *image->Bitmap();
  constexpr int kBand = 2048;
  // One band painted at a time, and the bitmap read a row at a time.
  QImage band(898, kBand, QImage::Format_RGB32);
  std::vector<std::uint8_t> rgb(900 * 3);
  for (int top = 0; top < SheetHeight - 8; top += kBand) {
    painter.Paint(band, layout, Whole(), *paths, 0, top);
    const int rows = std::min(kBand, SheetHeight - 8 - top);
    for (int y = 0; y < rows; ++y) {
      bitmap.ReadRgbRow(8 + top + y, 900, rgb.data());
      const auto* shown = reinterpret_cast<const QRgb*>(band.constScanLine(y));
      for (int x = 0; x < 898; ++x) {
        const std::uint8_t* want = &rgb[3 * (x + 2)];
        ASSERT_EQ(shown[x] & 0xFFFFFF, qRgb(want[0], want[1], want[2]) & 0xFFFFFF)
            << "at (" << x << ", " << top + y << ") of the view";
      }
    }
  }
}

TEST_F(SheetPainterTest, ATilePastTheBitmapIsDrawnWhereTheArrangementPutsIt) {
  // The sheet's drawing on a bitmap tall enough for the whole run.
  const TileLayout layout(7, 7, 100, 846);
  HeadlessImage tall;
  tall.SetHeight(static_cast<int>(layout.FittedHeight(k7x7Paths)));
  HeadlessHost host(7, 7, tall);
  ClearSheet(host);
  SearchState s;
  SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());
  PathArray X{}, Y{};
  for (const std::uint64_t n : {std::uint64_t{7816}, std::uint64_t{54321}, k7x7Paths}) {
    SCOPED_TRACE(n);
    paths->Path(n - 1, X, Y);
    // Drawn as the sheet draws a tile, on a bitmap that reaches this far: a
    // run leaves out the tiles past its bitmap's rows.
    DrawTile(tall.Canvas(), static_cast<int>(layout.OriginX(n - 1)),
             static_cast<int>(layout.OriginY(n - 1)), X, Y, s.MoveCount);
    // The tile's box: 20 units before its origin, 160 across and down.
    const int x = static_cast<int>(layout.OriginX(n - 1)) - 20;
    const int y = static_cast<int>(layout.OriginY(n - 1)) - 20;
    ASSERT_GT(y, SheetHeight);
    const QImage want = tall.Bitmap()->Copy(QRect(x, y, 160, 160));
    EXPECT_EQ(Differences(Paint(layout, Whole(), x - 2, y - 8, 160, 160), want), "");
  }
}

TEST_F(SheetPainterTest, At200PercentTheBitmapIsDoubled) {
  const TileLayout layout(7, 7, 200, 846);
  const SheetBitmap& bitmap = *image->Bitmap();
  for (const int top : {0, 124000}) {
    const QImage want = bitmap.Copy(QRect(2, 8 + top, 898, 400))
                            .scaled(1796, 800, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(Differences(Paint(layout, Whole(), 0, 2 * top, 1796, 800), want), "") << top;
  }
}

// Below 100 % a path is thinner than the sheet's line; it must still run
// unbroken from its start to its end.
TEST_F(SheetPainterTest, BelowFullSizeEveryTileStaysOneUnbrokenLine) {
  for (const int zoom : {25, 50, 75}) {
    const TileLayout layout(7, 7, zoom, 846);
    for (const std::uint64_t n : {std::uint64_t{1}, std::uint64_t{777}, k7x7Paths}) {
      SCOPED_TRACE(std::to_string(zoom) + " %, tile " + std::to_string(n));
      const std::uint64_t i = n - 1;
      const std::int64_t left = layout.ViewX(layout.OriginX(i) - 20);
      const std::int64_t top = layout.ViewY(layout.OriginY(i) - 20);
      const int size = static_cast<int>(layout.Scale(160));
      const QImage tile = Paint(layout, Whole(), left, top, size, size);
      auto blue = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size &&
               (tile.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
      };
      PathArray X{}, Y{};
      paths->Path(i, X, Y);
      const int sx = static_cast<int>(layout.ViewX(layout.OriginX(i)) - left);
      const int sy = static_cast<int>(layout.ViewY(layout.OriginY(i)) - top);
      const int ex = static_cast<int>(layout.ViewX(layout.OriginX(i) + 120) - left);
      const int ey = static_cast<int>(layout.ViewY(layout.OriginY(i) + 120) - top);
      ASSERT_TRUE(blue(sx - 1, sy - 1) || blue(sx, sy));
      ASSERT_TRUE(blue(ex - 1, ey - 1) || blue(ex, ey));
      // Every blue pixel of the box is reached from the start, four ways.
      std::vector<bool> seen(static_cast<std::size_t>(size) * size, false);
      std::vector<QPoint> todo{blue(sx, sy) ? QPoint(sx, sy) : QPoint(sx - 1, sy - 1)};
      int reached = 0;
      while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!blue(p.x(), p.y()) || seen[p.y() * size + p.x()]) continue;
        seen[p.y() * size + p.x()] = true;
        ++reached;
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
          todo.push_back(p + d);
      }
      int total = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) total += blue(x, y);
      EXPECT_EQ(reached, total);
      EXPECT_TRUE(seen[(ey - 1) * size + ex - 1] || seen[ey * size + ex]);
    }
  }
}

TEST_F(SheetPainterTest, FramesTheSelectedTileInsideItsBox) {
  const TileLayout layout(7, 7, 100, 846);
  SheetScene scene = Whole();
  scene.selected = 7;  // the second row's second tile
  const QImage sheet = Paint(layout, scene, 0, 0, 898, 400);
  const int x = 30 + 160 - 20 - 2;  // its box, in the view
  const int y = 30 + 160 - 20 - 8;
  const QRgb frame = SheetPainter::kSelectionColour & 0xFFFFFF;
  for (const QPoint corner : {QPoint(x, y), QPoint(x + 159, y), QPoint(x, y + 159),
                              QPoint(x + 159, y + 159), QPoint(x + 1, y + 80)})
    EXPECT_EQ(sheet.pixel(corner) & 0xFFFFFF, frame) << corner.x() << ", " << corner.y();
  EXPECT_NE(sheet.pixel(x + 2, y + 2) & 0xFFFFFF, frame);
  EXPECT_NE(sheet.pixel(x - 1, y) & 0xFFFFFF, frame);
  scene.selected = 0;
  EXPECT_EQ(Differences(Paint(layout, scene, 0, 0, 898, 400), Paint(layout, Whole(), 0, 0, 898, 400)), "");
}

TEST_F(SheetPainterTest, ASheetEndsWithALineSayingFromWhichPathOnNothingWasKept) {
  // A store that keeps 5 of 9 paths: 12 bytes each, 60 in all.
  PathStore few(60);
  few.Reset(7, 7);
  PathArray X{}, Y{};
  for (std::size_t i = 0; i < 9; ++i) {
    paths->Path(i, X, Y);
    few.Add(X, Y);
  }
  ASSERT_EQ(few.Kept(), 5u);
  SheetScene scene;
  scene.drawn = true;
  scene.tiles = scene.reach = few.Kept();
  scene.found = few.Added();
  scene.wholeSheet = false;
  const TileLayout layout(7, 7, 100, 846);
  const std::int64_t sheet = layout.ViewY(layout.FittedHeight(5));  // two rows
  const std::int64_t height = painter.Height(layout, scene);
  ASSERT_GT(height, sheet + 10);
  QImage out(898, static_cast<int>(height), QImage::Format_RGB32);
  painter.Paint(out, layout, scene, few, 0, 0);
  auto notices = [&](int from, int to) {
    int n = 0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < out.width(); ++x) n += out.pixel(x, y) == SheetPainter::kNoticeColour;
    return n;
  };
  EXPECT_EQ(notices(0, static_cast<int>(sheet)), 0);
  EXPECT_GT(notices(static_cast<int>(sheet), static_cast<int>(height)), 898);
  // The sixth tile's place is empty; the notice names path 6.
  EXPECT_EQ(out.pixel(30 + 160 - 2, 30 + 160 - 8) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_TRUE(SheetPainter::NoticeText(5, 9, few.ByteLimit()).contains(QString::fromUtf8("経路 6 から先の 4 本")));
  EXPECT_TRUE(SheetPainter::NoticeText(67590888, 67590889, PathStore::kDefaultByteLimit)
                  .contains(QString::fromUtf8("経路 67,590,889 から先の 1 本は、保持する経路の上限 (2 GB)")));
  // Memory that ran short is named as the reason, not the 2 GB.
  const QString memory = SheetPainter::NoticeText(5, 9, few.ByteLimit(), PathStore::Limit::Memory);
  EXPECT_TRUE(memory.contains(QString::fromUtf8("経路 6 から先の 4 本は、使えるメモリの残りが少なくなった")))
      << memory.toStdString();
  EXPECT_FALSE(memory.contains(QString::fromUtf8("上限"))) << memory.toStdString();
  scene.found = scene.tiles;
  EXPECT_EQ(painter.Height(layout, scene), sheet);
}

TEST_F(SheetPainterTest, ShowsTheBackgroundBeforeASheetAndWhiteWithoutTiles) {
  const TileLayout none(0, 0, 100, 846);
  SheetScene scene;  // before the first run: a sheet as tall as the bitmap, not drawn
  EXPECT_EQ(painter.Height(none, scene), SheetHeight - 8);
  EXPECT_EQ(painter.Width(none), SheetWidth - 2);
  const QImage grey = Paint(none, scene, 0, 0, 100, 100);
  EXPECT_EQ(grey.pixel(50, 50), kBackground.rgb());
  scene.drawn = true;  // cleared: white, no tile
  const QImage white = Paint(none, scene, 800, 0, 200, 100);
  EXPECT_EQ(white.pixel(50, 50), 0xFFFFFFFFu);
  EXPECT_EQ(white.pixel(150, 50), kBackground.rgb());  // right of the sheet
}

}  // namespace
}  // namespace zenkora
