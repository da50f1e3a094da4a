#include "app/sheet/SheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <map>
#include <memory>
#include <vector>

#include "output/Commands.h"
#include "output/HeadlessHost.h"
#include "platform/HeadlessImage.h"

namespace zenkora {
namespace {

// The paths of a recursive run on a rows x columns grid, kept in store.
void KeepRun(PathStore& store, int rows, int columns) {
  HeadlessImage image;
  HeadlessHost host(rows, columns, image);
  store.Reset(rows, columns);
  host.OnTileDrawn = [&](const PathArray& X, const PathArray& Y, int) { store.Add(X, Y); };
  SearchState s;
  RunFastSearch(s, host);
}

class SheetViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = std::make_unique<SheetView>(nullptr, paths);
    view->resize(850, 440);
    view->show();
    QApplication::processEvents();
  }
  // A whole run of a rows x columns grid, as the window shows it.
  void Run(int rows, int columns) {
    paths.Clear();
    paths.Reset(rows, columns);
    view->StartRun();
    KeepRun(paths, rows, columns);
    view->FollowRun();
    view->EndRun();
  }
  // What the view shows.
  QImage Shown() const { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Where the view shows sheet unit (x, y), in its viewport.
  QPoint OnScreen(std::int64_t x, std::int64_t y) const {
    const TileLayout& l = view->Layout();
    return QPoint(static_cast<int>(l.ViewX(x) - view->Horizontal().Offset()),
                  static_cast<int>(l.ViewY(y) - view->Vertical().Offset()));
  }
  bool BlueAt(const QImage& shown, QPoint p) const {
    return shown.rect().contains(p) && (shown.pixel(p) & 0xFFFFFF) == 0x0000FF;
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(view.get(), &press);
  }
  void Mouse(QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }
  void Wheel(int angle, Qt::KeyboardModifiers modifiers, QPoint at = QPoint(100, 100)) {
    QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
  }

  PathStore paths;
  std::unique_ptr<SheetView> view;
};

TEST_F(SheetViewTest, FollowsARunAndFitsTheSheetToItsTilesAtTheEnd) {
  // Before a run the sheet is as tall as the bitmap and not yet drawn.
  EXPECT_EQ(view->Vertical().Content(), SheetHeight - 8);
  paths.Reset(5, 5);
  view->StartRun();
  EXPECT_EQ(view->Tiles(), 0u);
  KeepRun(paths, 5, 5);
  view->FollowRun();
  EXPECT_EQ(view->Tiles(), 104u);
  EXPECT_EQ(view->Vertical().Content(), SheetHeight - 8);  // as during a run
  EXPECT_TRUE(BlueAt(Shown(), OnScreen(40, 30)));
  view->EndRun();
  EXPECT_EQ(view->Vertical().Content(), 120 * 15 + 60 - 8);
  view->EndRun();  // no run going: nothing changes
  EXPECT_EQ(view->Tiles(), 104u);

  // クリア: white, no tiles, the same size.
  view->Clear();
  EXPECT_EQ(view->Tiles(), 0u);
  EXPECT_FALSE(BlueAt(Shown(), OnScreen(40, 30)));
  EXPECT_EQ(Shown().pixel(OnScreen(40, 30)), 0xFFFFFFFFu);
  EXPECT_EQ(view->Vertical().Content(), 120 * 15 + 60 - 8);
}

// A run goes on far below what the view shows: the view is drawn again
// for new tiles in view only, and the scroll bar when its slider moves.
TEST_F(SheetViewTest, ARunIsDrawnAgainOnlyWhereItChangesWhatIsShown) {
  struct Paints : QObject {
    std::map<QObject*, int> count;
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++count[watched];
      return false;
    }
  } paints;
  QWidget* sheet = view->viewport();
  QWidget* bar = view->verticalScrollBar();
  sheet->installEventFilter(&paints);
  bar->installEventFilter(&paints);
  // The first 7 x 7 paths, kept as a run keeps them.
  std::vector<std::pair<PathArray, PathArray>> found;
  {
    HeadlessImage image;
    HeadlessHost host(7, 7, image);
    host.SetSolutionLimit(20100);
    host.OnTileDrawn = [&](const PathArray& X, const PathArray& Y, int) { found.push_back({X, Y}); };
    SearchState s;
    RunFastSearch(s, host);
  }
  paths.Reset(7, 7);
  view->StartRun();
  QApplication::processEvents();
  auto keep = [&](std::size_t upTo) {
    while (paths.Kept() < upTo) paths.Add(found[paths.Kept()].first, found[paths.Kept()].second);
    // What earlier steps left to draw is drawn first.
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    paints.count.clear();
    view->FollowRun();
    QApplication::processEvents();
    QApplication::sendPostedEvents();
  };
  keep(10);
  EXPECT_GT(paints.count[sheet], 0) << "the first tiles, in view";
  keep(15);
  EXPECT_GT(paints.count[sheet], 0) << "the third row, the last in view";
  keep(2000);
  EXPECT_EQ(paints.count[sheet], 0) << "tiles 16 to 2000, below the view";
  // Past the bitmap's rows the sheet grows with every tile row, a few
  // pixels of the bar's slider for thousands of rows.
  keep(20000);
  keep(20100);
  EXPECT_EQ(paints.count[sheet], 0);
  EXPECT_EQ(paints.count[bar], 0) << "20 more rows of 4000 moved the slider";
  EXPECT_EQ(view->Tiles(), 20100u);
  // The sheet reaches below the last tile during a run; its end, with
  // Ctrl+End, shows that tile.
  view->GoToLast();
  const TileLayout::Box last = view->Layout().ViewBox(20099);
  EXPECT_GE(last.Top, view->Vertical().Offset());
  EXPECT_LE(last.Bottom, view->Vertical().Offset() + view->Vertical().View());
  // Scrolling moves the slider, which is drawn again.
  view->ScrollTo(0, view->Vertical().MaxOffset() / 2);
  paints.count.clear();
  QApplication::processEvents();
  EXPECT_GT(paints.count[bar], 0);
  EXPECT_GT(paints.count[sheet], 0);
  view->EndRun();
  sheet->removeEventFilter(&paints);
  bar->removeEventFilter(&paints);
}

TEST_F(SheetViewTest, ReachesTheFirstAndTheLastTileOfA7x7Run) {
  Run(7, 7);
  ASSERT_EQ(view->Tiles(), 111712u);
  const TileLayout& l = view->Layout();
  std::vector<std::uint64_t> selected;
  view->OnSelect = [&](std::uint64_t n) { selected.push_back(n); };

  view->GoToLast();
  EXPECT_EQ(view->Selected(), 111712u);
  EXPECT_EQ(view->Vertical().Offset(), view->Vertical().MaxOffset());
  EXPECT_GT(view->Vertical().MaxOffset(), 3500000);
  // The last path's start and end lie in view, and the frame around them.
  const std::uint64_t last = 111711;
  QImage shown = Shown();
  EXPECT_TRUE(BlueAt(shown, OnScreen(l.OriginX(last), l.OriginY(last))));
  EXPECT_TRUE(BlueAt(shown, OnScreen(l.OriginX(last) + 120, l.OriginY(last) + 120)));
  EXPECT_EQ(shown.pixel(OnScreen(l.OriginX(last) - 20, l.OriginY(last) - 20)),
            SheetPainter::kSelectionColour);
  // The bar is at its end too.
  EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());

  view->GoToFirst();
  EXPECT_EQ(view->Selected(), 1u);
  EXPECT_EQ(view->Vertical().Offset(), 0);
  EXPECT_TRUE(BlueAt(Shown(), OnScreen(30, 30)));
  EXPECT_EQ(selected, (std::vector<std::uint64_t>{111712, 1}));

  // A tile far from both ends comes into the middle of the view.
  view->Select(54321);
  const std::int64_t top = l.ViewY(l.OriginY(54320) - 20);
  EXPECT_GE(top, view->Vertical().Offset());
  EXPECT_LE(top + 160, view->Vertical().Offset() + view->Vertical().View());
  EXPECT_TRUE(BlueAt(Shown(), OnScreen(l.OriginX(54320), l.OriginY(54320))));
  // Selecting a tile in view moves nothing.
  const std::int64_t offset = view->Vertical().Offset();
  view->Select(54322);
  EXPECT_EQ(view->Vertical().Offset(), offset);
}

TEST_F(SheetViewTest, TheKeysTheWheelAndTheBarScroll) {
  Run(7, 7);
  const std::int64_t line = 40;  // a quarter of a tile at 100 %
  Key(Qt::Key_Down);
  EXPECT_EQ(view->Vertical().Offset(), line);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(view->Vertical().Offset(), view->Vertical().View());
  Key(Qt::Key_Up);
  EXPECT_EQ(view->Vertical().Offset(), view->Vertical().View() - line);
  Key(Qt::Key_End);
  EXPECT_EQ(view->Vertical().Offset(), view->Vertical().MaxOffset());
  Key(Qt::Key_PageUp);
  EXPECT_EQ(view->Vertical().Offset(), view->Vertical().MaxOffset() - (view->Vertical().View() - line));
  Key(Qt::Key_Home);
  EXPECT_EQ(view->Vertical().Offset(), 0);
  Key(Qt::Key_Right);
  EXPECT_EQ(view->Horizontal().Offset(), std::min<std::int64_t>(line, view->Horizontal().MaxOffset()));
  Key(Qt::Key_Left);
  EXPECT_EQ(view->Horizontal().Offset(), 0);

  // A notch of the wheel is three lines.
  Wheel(-120, Qt::NoModifier);
  EXPECT_EQ(view->Vertical().Offset(), 3 * line);
  Wheel(120, Qt::NoModifier);
  EXPECT_EQ(view->Vertical().Offset(), 0);

  // The bar counts pixels here: its value is the offset.
  view->verticalScrollBar()->setValue(123456);
  EXPECT_EQ(view->Vertical().Offset(), 123456);
  Key(Qt::Key_Down);
  EXPECT_EQ(view->verticalScrollBar()->value(), 123456 + line);
}

TEST_F(SheetViewTest, WithATileSelectedTheKeysMoveTheSelectionAndTheViewFollows) {
  Run(7, 7);  // five tiles a row at 100 %, two in the last
  const TileLayout& l = view->Layout();
  ASSERT_EQ(l.PerRow(), 5);
  view->Select(7);
  const struct {
    int key;
    std::uint64_t selected;
  } steps[] = {
      {Qt::Key_Right, 8},      {Qt::Key_Left, 7},       {Qt::Key_Down, 12},
      {Qt::Key_Up, 7},         {Qt::Key_Up, 2},         {Qt::Key_Up, 2},
      {Qt::Key_Left, 1},       {Qt::Key_Left, 1},       {Qt::Key_End, 111712},
      {Qt::Key_Right, 111712}, {Qt::Key_Down, 111712},  {Qt::Key_Up, 111707},
      {Qt::Key_Down, 111712},  {Qt::Key_Home, 1},
  };
  for (const auto& s : steps) {
    Key(s.key);
    ASSERT_EQ(view->Selected(), s.selected) << "after key " << std::hex << s.key;
  }
  EXPECT_EQ(view->Vertical().Offset(), 0);
  // Down a screenful and more: the view follows, the selected tile wholly
  // in it.
  for (int i = 0; i < 12; ++i) Key(Qt::Key_Down);
  EXPECT_EQ(view->Selected(), 61u);
  const TileLayout::Box box = l.ViewBox(60);
  EXPECT_GT(view->Vertical().Offset(), 0);
  EXPECT_GE(box.Top, view->Vertical().Offset());
  EXPECT_LE(box.Bottom, view->Vertical().Offset() + view->Vertical().View());

  // A short last row: down from above it goes to the last tile. 5 x 5 has
  // 104 tiles, seven a row: the last row holds 99 to 104.
  Run(5, 5);
  view->Select(97);
  Key(Qt::Key_Down);
  EXPECT_EQ(view->Selected(), 104u);
}

TEST_F(SheetViewTest, TheFocusShowsAsAFrame) {
  Run(5, 5);
  const QRgb highlight = view->palette().color(QPalette::Highlight).rgb();
  auto edges = [&] {
    const QImage shown = Shown();
    const int w = shown.width() - 1, h = shown.height() - 1;
    return std::vector<QRgb>{shown.pixel(0, h / 2), shown.pixel(w, h / 2), shown.pixel(w / 2, 0),
                             shown.pixel(w / 2, h)};
  };
  QApplication::setActiveWindow(view.get());
  view->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(view->hasFocus());
  EXPECT_EQ(edges(), std::vector<QRgb>(4, highlight));
  view->clearFocus();
  QApplication::processEvents();
  for (const QRgb edge : edges()) EXPECT_NE(edge, highlight);
}

TEST_F(SheetViewTest, APointerRestingOnATileShowsItsNumberAndMoves) {
  Run(5, 5);
  const QPoint second = OnScreen(190, 70);  // tile 2's middle
  QHelpEvent help(QEvent::ToolTip, second, view->viewport()->mapToGlobal(second));
  QApplication::sendEvent(view->viewport(), &help);
  EXPECT_EQ(QToolTip::text().toStdString(), "経路 2 / 104\n" + paths.Moves(1));
  QToolTip::hideText();
}

TEST_F(SheetViewTest, AClickSelectsADoubleClickOrEnterOpensAndCtrlCCopies) {
  Run(5, 5);
  std::vector<std::uint64_t> opened;
  view->OnOpen = [&](std::uint64_t n) { opened.push_back(n); };
  // Tile 2's middle: origin (150, 30), 40 further.
  const QPoint second = OnScreen(190, 70);
  Mouse(QEvent::MouseButtonPress, second);
  EXPECT_EQ(view->Selected(), 2u);
  EXPECT_EQ(view->window()->focusWidget(), view.get());
  Key(Qt::Key_Return);
  EXPECT_EQ(opened, std::vector<std::uint64_t>{2});
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), paths.Moves(1));

  Mouse(QEvent::MouseButtonDblClick, OnScreen(310, 190));  // tile 10, second row
  EXPECT_EQ(view->Selected(), 10u);
  EXPECT_EQ(opened, (std::vector<std::uint64_t>{2, 10}));
  // A click beside the tiles selects nothing; Enter then opens nothing.
  Mouse(QEvent::MouseButtonPress, OnScreen(880, 70));
  EXPECT_EQ(view->Selected(), 0u);
  Key(Qt::Key_Enter);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(SheetViewTest, ZoomsInStepsFrom25To400KeepingTheTileInTheMiddleInView) {
  Run(7, 7);
  std::vector<int> zooms;
  view->OnZoom = [&](int z) { zooms.push_back(z); };
  view->Select(5000);
  for (int i = 0; i < 10; ++i) view->ZoomIn();
  EXPECT_EQ(view->Zoom(), 400);
  for (int i = 0; i < 10; ++i) view->ZoomOut();
  EXPECT_EQ(view->Zoom(), 25);
  EXPECT_EQ(zooms, (std::vector<int>{150, 200, 300, 400, 300, 200, 150, 100, 75, 50, 25}));
  view->SetZoom(1000);
  EXPECT_EQ(view->Zoom(), 400);
  view->SetZoom(3);
  EXPECT_EQ(view->Zoom(), 25);
  // At 25 % the tiles fill the width, and the selected one is still in view.
  EXPECT_GT(view->Layout().PerRow(), 5);
  const TileLayout& l = view->Layout();
  const std::int64_t top = l.ViewY(l.OriginY(4999));
  EXPECT_GE(top, view->Vertical().Offset());
  EXPECT_LT(top, view->Vertical().Offset() + view->Vertical().View());
  // A path's first pixel is its start's, a unit up and left.
  EXPECT_TRUE(BlueAt(Shown(), OnScreen(l.OriginX(4999) - 1, l.OriginY(4999) - 1)));

  // Ctrl+wheel zooms about the pointer, a step a notch.
  view->SetZoom(100);
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(view->Zoom(), 150);
  Wheel(-240, Qt::ControlModifier);
  EXPECT_EQ(view->Zoom(), 75);
}

TEST_F(SheetViewTest, ARunWithMorePathsThanKeptEndsWithTheNotice) {
  PathStore few(12 * 1000);  // 7 x 7: 12 bytes a path, 1000 paths
  SheetView limited(nullptr, few);
  limited.resize(850, 440);
  limited.show();
  few.Reset(7, 7);
  limited.StartRun();
  KeepRun(few, 7, 7);
  limited.FollowRun();
  limited.EndRun();
  EXPECT_EQ(limited.Tiles(), 1000u);
  EXPECT_EQ(limited.Found(), 111712u);
  limited.GoToLast();
  EXPECT_EQ(limited.Selected(), 1000u);
  const QImage shown = limited.viewport()->grab().toImage();
  int notice = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) notice += shown.pixel(x, y) == SheetPainter::kNoticeColour;
  EXPECT_GT(notice, 800);
}

}  // namespace
}  // namespace zenkora
