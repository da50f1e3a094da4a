// The sheet in the window (ScrollBox1): every tile of the last run, each
// drawn from the kept paths (or, for a grid of too many paths to keep,
// from paths computed then) when it comes into view, in the sheet's
// arrangement, at a zoom of 25 % to 400 %. At 100 % its first 250000 rows
// are the sheet's bitmap pixel for pixel; the rows go on to the last tile.
// It scrolls on 128-bit offsets (ScrollAxis), so that the last tile of an
// 8 x 8 run, three billion pixels down, or of all 12 x 12's paths, some
// 10^21 pixels down, is in reach of the scroll bar.
//
// A click selects a tile and gives the view the focus, which a frame shows;
// a double click or Enter opens the selected tile; Ctrl+C copies its moves.
// With a tile selected the arrows move the selection (a tile row up and
// down) and Home and End go to the first and the last tile, the view
// following; without one they scroll, as PageUp and PageDown do. The wheel
// scrolls and Ctrl+wheel zooms about the pointer. A pointer resting on a
// tile shows its path number and moves.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>

#include "app/sheet/ScrollAxis.h"
#include "app/sheet/SheetPainter.h"
#include "app/sheet/TileLayout.h"
#include "output/PathStore.h"
#include "platform/widgets/ScrollBox.h"

namespace zenkora {

class SheetView : public TScrollBox {
 public:
  // The zoom's steps for ZoomIn and ZoomOut, in percent: the cells of a
  // path lie a whole number of pixels apart at each.
  static constexpr int kZoomSteps[] = {25, 50, 75, 100, 150, 200, 300, 400};
  // The width of the frame that shows the focus, in pixels.
  static constexpr int kFocusFrame = 2;

  // paths are the last run's, which the view shows; they outlive it.
  SheetView(QWidget* parent, const PathStore& paths);
  ~SheetView() override;

  // What the sheet shows, as the window's commands change it:
  // the sheet white, at the size shown, without tiles (クリア);
  void Clear();
  // a run begins: no tile yet, the sheet at least as tall as the bitmap,
  // scrolled to its top left;
  void StartRun();
  // the run has found more paths: their tiles, as far as they were kept;
  void FollowRun();
  // the run has ended: the sheet fitted to its tiles. Nothing when no run
  // was going.
  void EndRun();
  // every path of a grid, computed when its tiles are shown, on a sheet
  // fitted to them, scrolled to its top left; it outlives the view or the
  // next Clear or StartRun.
  void ShowComputed(const TilePaths& paths);
  // The tiles' paths: the last run's, or the computed ones shown.
  const TilePaths& Paths() const { return *shown_; }
  bool Computed() const { return shown_ != &paths_; }

  // The zoom in percent, from TileLayout::kMinZoom to kMaxZoom. Setting it
  // keeps the tile in the middle of the view where it is on the screen.
  int Zoom() const { return zoom_; }
  void SetZoom(int percent);
  void ZoomIn();
  void ZoomOut();

  // Tiles on the sheet, and paths the run found (more when not all were
  // kept).
  TileNumber Tiles() const { return scene_.tiles; }
  TileNumber Found() const { return scene_.found; }
  // The selected tile's path number, from 1; 0 when none is selected.
  TileNumber Selected() const { return scene_.selected; }
  // Selects the tile of path number (1..Tiles()), or none for 0, and
  // brings it into view: where it was not wholly in view, into the middle.
  void Select(TileNumber number);
  // Selects the first or the last tile, scrolled to the sheet's top or end.
  void GoToFirst();
  void GoToLast();

  // The selection changed (0: none); the selected tile is to be opened
  // large; the zoom changed.
  std::function<void(TileNumber)> OnSelect;
  std::function<void(TileNumber)> OnOpen;
  std::function<void(int)> OnZoom;

  // Where the view stands, for what follows it and for the tests.
  const TileLayout& Layout() const { return layout_; }
  const ScrollAxis& Horizontal() const { return horizontal_; }
  const ScrollAxis& Vertical() const { return vertical_; }
  // Scrolls so that the view's pixel (x, y) is at the viewport's top left,
  // or as near as the sheet's ends allow.
  void ScrollTo(SheetCoord x, SheetCoord y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // A point of the sheet held in place on the screen while the layout
  // changes: its offset in sheet units from a tile's origin, or from the
  // sheet's corner.
  struct Anchor {
    QPoint at;
    TileNumber tile = 0;  // 0: the sheet's corner; else a path number
    SheetCoord dx = 0;
    SheetCoord dy = 0;
  };
  Anchor AnchorAt(QPoint at) const;
  // Lays the tiles out anew for the zoom and the view's width, keeping
  // anchor where it was.
  void Relayout(const Anchor& anchor);
  void ZoomAbout(int percent, QPoint at);
  // The lengths of the axes for the scene, and the bars to match.
  void UpdateRanges();
  void SyncBars();
  // The offset that shows the sheet's end: its last tile during a run.
  SheetCoord EndOffset() const;
  // Whether any of tiles from..to - 1 (from 0) lies in view.
  bool TilesInView(TileNumber from, TileNumber to) const;
  // The tile under the viewport's point, as a path number; 0 for none.
  TileNumber TileAt(QPoint at) const;
  void Choose(TileNumber number);
  // Selects tile number (1..Tiles()) and scrolls it just into view.
  void Step(TileNumber number);
  QString TileTip(TileNumber number) const;
  void CopySelected() const;
  SheetCoord LineStep() const;

  const PathStore& paths_;
  const TilePaths* shown_;
  int rows_ = 0;
  int columns_ = 0;
  int zoom_ = 100;
  bool running_ = false;
  TileLayout layout_;
  SheetScene scene_;
  SheetPainter painter_;
  ScrollAxis horizontal_;
  ScrollAxis vertical_;
  bool syncing_ = false;
  int wheelZoom_ = 0;  // Ctrl+wheel's turn not yet used, in eighths of a degree
  QImage canvas_;
};

}  // namespace zenkora
