#include "app/sheet/TileViewer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QAction>
#include <QPainter>

#include "app/sheet/PathPicture.h"
#include "output/Commands.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora {
namespace {

// The points of a path given as move letters.
void Points(const std::string& moves, PathArray& X, PathArray& Y) {
  X[0] = Y[0] = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    X[i + 1] = X[i] + (moves[i] == 'R') - (moves[i] == 'L');
    Y[i + 1] = Y[i] + (moves[i] == 'D') - (moves[i] == 'U');
  }
}

TEST(PathPictureTest, FindsTheOneCellAPathLeavesOut) {
  const struct {
    int rows, columns;
    const char* moves;
    std::optional<GridCell> skipped;
  } cases[] = {
      {2, 2, "RD", GridCell{0, 1}},
      {2, 2, "DR", GridCell{1, 0}},
      {4, 4, "RRRDLLLDDRURDR", GridCell{3, 2}},
      {4, 4, "RRRDLLDLDRRURD", GridCell{0, 1}},
      {3, 3, "RRDLLDRR", std::nullopt},  // an odd side: every cell
  };
  PathArray X{}, Y{};
  for (const auto& c : cases) {
    Points(c.moves, X, Y);
    const int moves = static_cast<int>(std::string(c.moves).size());
    EXPECT_EQ(SkippedCell(X, Y, moves, c.rows, c.columns), c.skipped) << c.moves;
  }
}

TEST(PathPictureTest, MarksTheStartTheEndAndTheSkippedCell) {
  // A 4 x 4 path that leaves out cell (3, 2).
  PathArray X{}, Y{};
  Points("RRRDLLLDDRURDR", X, Y);
  QImage picture(400, 300, QImage::Format_RGB32);
  {
    QPainter painter(&picture);
    PaintPathPicture(painter, picture.size(), X, Y, 14, 4, 4);
  }
  const PictureGrid g = PictureGridOf(picture.size(), 4, 4);
  EXPECT_EQ(g.Cell, 75);  // the height decides
  auto at = [&](QPoint p) { return picture.pixel(p); };
  using C = PathPictureColours;
  EXPECT_EQ(at(g.Middle(0, 0)), C::kStart);
  EXPECT_EQ(at(g.Middle(3, 3)), C::kEnd);
  EXPECT_EQ(at(g.Middle(3, 2)), C::kSkipped);
  // The path between two of its cells, away from the marks.
  EXPECT_EQ(at((g.Middle(1, 1) + g.Middle(2, 1)) / 2), C::kPath);
  EXPECT_EQ(at((g.Middle(3, 0) + g.Middle(3, 1)) / 2), C::kPath);
  EXPECT_EQ(at((g.Middle(2, 2) + g.Middle(2, 3)) / 2), C::kPath);
  // Between cells that the path does not join, white.
  EXPECT_EQ(at((g.Middle(1, 0) + g.Middle(1, 1)) / 2), 0xFFFFFFFFu);
  EXPECT_EQ(at((g.Middle(2, 1) + g.Middle(2, 2)) / 2), 0xFFFFFFFFu);
  EXPECT_EQ(at((g.Middle(3, 1) + g.Middle(3, 2)) / 2), 0xFFFFFFFFu);

  // An odd side: no cell left out, none marked.
  Points("RRDLLDRR", X, Y);
  {
    QPainter painter(&picture);
    PaintPathPicture(painter, picture.size(), X, Y, 8, 3, 3);
  }
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ASSERT_NE(picture.pixel(x, y), C::kSkipped);
}

// Enlarged, the line is clean: nothing of the cells' dots shows beside it.
TEST(PathPictureTest, TheLineHidesTheDotsOfItsCellsAtAnySize) {
  // A 4 x 6 path, which leaves out a cell.
  PathArray X{}, Y{};
  Points("RRRRRDDLULDLULDLDRRRRR", X, Y);
  const GridCell out = SkippedCell(X, Y, 22, 4, 6).value();
  for (const int side : {240, 500, 900}) {
    SCOPED_TRACE(side);
    QImage picture(side, side, QImage::Format_RGB32);
    {
      QPainter painter(&picture);
      PaintPathPicture(painter, picture.size(), X, Y, 22, 4, 6);
    }
    const PictureGrid g = PictureGridOf(picture.size(), 4, 6);
    const QRect skipped(g.Middle(out.X, out.Y) - QPoint(g.Cell / 2, g.Cell / 2), QSize(g.Cell, g.Cell));
    int grey = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        if (skipped.contains(x, y)) continue;
        const QColor c = picture.pixelColor(x, y);
        // Blue, green or red smoothed over white keeps its hue; a dot's rim
        // is grey.
        const int high = std::max({c.red(), c.green(), c.blue()});
        if (high < 250 && high - std::min({c.red(), c.green(), c.blue()}) <= 2) ++grey;
      }
    EXPECT_EQ(grey, 0);
  }
}

TEST(TileViewerTest, ShowsAPathsNumberAndMovesAndStepsWithTheArrows) {
  PathStore paths;
  fakes::FakeHost host(4, 4);
  paths.Reset(4, 4);
  host.keep = &paths;
  SearchState s;
  RunRecursiveSearch(s, host);
  ASSERT_EQ(paths.Kept(), 32u);

  TileViewer viewer(nullptr, paths);
  std::vector<std::uint64_t> steps;
  viewer.OnStep = [&](std::uint64_t n) { steps.push_back(n); };
  viewer.ShowPath(31, 32);
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8("経路 31 / 32"));
  EXPECT_EQ(viewer.Moves().toStdString(), host.solutions[30]);

  viewer.Step(1);
  EXPECT_EQ(viewer.Number(), 32u);
  viewer.Step(1);  // no further than the last
  EXPECT_EQ(viewer.Number(), 32u);
  viewer.Step(-1);
  viewer.Step(-1);
  EXPECT_EQ(viewer.Number(), 30u);
  EXPECT_EQ(viewer.Moves().toStdString(), host.solutions[29]);
  EXPECT_EQ(steps, (std::vector<std::uint64_t>{32, 31, 30}));
  viewer.CopyMoves();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), host.solutions[29]);

  // The arrow keys are the dialog's own shortcuts.
  QAction* right = nullptr;
  QAction* left = nullptr;
  for (QAction* a : viewer.actions()) {
    if (a->shortcut() == QKeySequence(Qt::Key_Right)) right = a;
    if (a->shortcut() == QKeySequence(Qt::Key_Left)) left = a;
  }
  ASSERT_TRUE(right && left);
  right->trigger();
  EXPECT_EQ(viewer.Number(), 31u);
  left->trigger();
  left->trigger();
  EXPECT_EQ(viewer.Number(), 29u);
  viewer.ShowPath(1, 32);
  left->trigger();
  EXPECT_EQ(viewer.Number(), 1u);
}

}  // namespace
}  // namespace zenkora
