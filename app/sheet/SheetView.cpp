/*
 * Shows a scrollable, zoomable sheet of path tiles, of which one can be selected, copied or
 * opened. Commands and a run's progress fill scene_; Relayout turns the grid, zoom and width into
 * layout_; UpdateRanges gives the axes their lengths; paintEvent draws from these. The exact
 * scroll position is held by the two axes and the bars follow it, so code that moves an axis goes
 * on to ScrollTo or SyncBars. Changes of the selection pass through Choose, which tells OnSelect.
 * Layout and paths index tiles from 0, while path numbers count from 1 and leave 0 for none.
 */
#include "app/sheet/SheetView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <bit>

#include "output/Sheet.h"
#include "platform/Grouped.h"

namespace zenkora {
// layout_ is built from zoom_, so zoom_ has to stay declared before it in the class. With 0 rows
// and columns the layout has no grid until the first Relayout with a real size.
SheetView::SheetView(QWidget* parent, const PathStore& paths)
    : TScrollBox(parent),
      paths_(paths),
      shown_(&paths),
      layout_(0, 0, zoom_, 0),
      painter_(palette().color(QPalette::Window), font()) {
  setFocusPolicy(Qt::StrongFocus);
  UpdateRanges();
}

SheetView::~SheetView() = default;

// The tiles go but layout_ stays, so the empty sheet keeps its width and zoom.
void SheetView::Clear() {
  shown_ = &paths_;
  scene_.drawn = true;
  scene_.tiles = 0;
  scene_.found = 0;
  Choose(0);
  UpdateRanges();
  viewport()->update();
}

void SheetView::StartRun() {
  // Deselects before scene_ is replaced: afterwards selected would already be 0, and Choose would
  // return without telling OnSelect.
  Choose(0);
  shown_ = &paths_;
  running_ = true;
  rows_ = paths_.Rows();
  columns_ = paths_.Columns();
  scene_ = SheetScene{};
  scene_.drawn = true;
  Relayout(Anchor{});
  ScrollTo(0, 0);
}

void SheetView::FollowRun() {
  // Both counts are compared, because found can go on rising after the store has stopped keeping
  // paths.
  if (!running_ || (scene_.tiles == paths_.Kept() && scene_.found == paths_.Added())) return;
  const TileNumber before = scene_.tiles;
  scene_.tiles = paths_.Kept();
  scene_.reach = scene_.tiles;
  scene_.found = paths_.Added();
  scene_.byteLimit = paths_.ByteLimit();
  scene_.why = paths_.Reached();
  UpdateRanges();
  // Drawn again only where a new tile, or the notice of paths not kept,
  // comes into view: a run that fills the sheet far below what is shown
  // costs no drawing ten times a second.
  if (scene_.Unkept() || TilesInView(before, scene_.tiles)) viewport()->update();
}

// The range is half open: it is in view when its first tile's row comes before endRow and its last
// tile's row is not before firstRow. The view is widened by one sheet unit at each end, so that
// rounding between pixels and units misses no row.
bool SheetView::TilesInView(TileNumber from, TileNumber to) const {
  if (from >= to) return false;
  if (!layout_.HasGrid()) return true;
  const SheetCoord top = vertical_.Offset();
  const SheetCoord firstRow = layout_.FirstRowIn(layout_.UnitsAtY(top) - 1);
  const SheetCoord endRow = layout_.EndRowIn(layout_.UnitsAtY(top + vertical_.View()) + 1);
  return layout_.Row(from) < endRow && layout_.Row(to - 1) >= firstRow;
}

void SheetView::EndRun() {
  if (!running_) return;
  // Takes in the last paths while running_ is still true, since FollowRun does nothing once it is
  // false.
  FollowRun();
  running_ = false;
  scene_.wholeSheet = false;
  UpdateRanges();
  viewport()->update();
}

void SheetView::ShowComputed(const TilePaths& paths) {
  Choose(0);
  running_ = false;
  shown_ = &paths;
  rows_ = paths.Rows();
  columns_ = paths.Columns();
  scene_ = SheetScene{};
  scene_.drawn = true;
  // With all three counts equal, Unkept() is false and no notice is shown.
  scene_.tiles = scene_.reach = scene_.found = paths.Tiles();
  scene_.wholeSheet = false;
  Relayout(Anchor{});
  ScrollTo(0, 0);
}

void SheetView::SetZoom(int percent) { ZoomAbout(percent, viewport()->rect().center()); }

void SheetView::ZoomIn() {
  // The steps ascend, so the first one above the zoom is the nearest: 110 goes to 150, and at 400
  // nothing happens.
  for (const int step : kZoomSteps)
    if (step > zoom_) return SetZoom(step);
}

void SheetView::ZoomOut() {
  for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step)
    if (*step < zoom_) return SetZoom(*step);
}

void SheetView::ZoomAbout(int percent, QPoint at) {
  percent = std::clamp(percent, TileLayout::kMinZoom, TileLayout::kMaxZoom);
  if (percent == zoom_) return;
  // The anchor must be taken before zoom_ and layout_ change, as it is measured in the old layout.
  const Anchor anchor = AnchorAt(at);
  zoom_ = percent;
  Relayout(anchor);
  if (OnZoom) OnZoom(zoom_);
}

SheetView::Anchor SheetView::AnchorAt(QPoint at) const {
  Anchor a;
  a.at = at;
  const SheetCoord x = layout_.UnitsAtX(horizontal_.Offset() + at.x());
  const SheetCoord y = layout_.UnitsAtY(vertical_.Offset() + at.y());
  a.dx = x;
  a.dy = y;
  // NearestTile reckons with the tile count less 1, so an empty sheet is anchored to its corner
  // instead.
  if (!layout_.HasGrid() || scene_.tiles == 0) return a;
  const TileNumber i = layout_.NearestTile(x, y, scene_.tiles);
  a.tile = i + 1;
  // The distance is kept from a tile, not from the corner, because a new number of tiles per row
  // can move that tile to another row and column. Sheet units make it hold at any zoom.
  a.dx = x - layout_.OriginX(i);
  a.dy = y - layout_.OriginY(i);
  return a;
}

void SheetView::Relayout(const Anchor& anchor) {
  layout_ = TileLayout(rows_, columns_, zoom_, viewport()->width());
  // The axes need their new lengths before ScrollTo, which keeps the offset within the sheet's
  // ends.
  UpdateRanges();
  SheetCoord x = anchor.dx;
  SheetCoord y = anchor.dy;
  if (anchor.tile > 0) {
    x += layout_.OriginX(anchor.tile - 1);
    y += layout_.OriginY(anchor.tile - 1);
  }
  ScrollTo(layout_.ViewX(std::max<SheetCoord>(x, 0)) - anchor.at.x(),
           layout_.ViewY(std::max<SheetCoord>(y, 0)) - anchor.at.y());
}

void SheetView::UpdateRanges() {
  horizontal_.SetLengths(painter_.Width(layout_), viewport()->width());
  SheetCoord height = painter_.Height(layout_, scene_);
  // Past the bitmap's rows a run's sheet grows ten times a second, and each
  // new length of the bar has the box lay out and draw its bars anew: so
  // during a run the length grows in steps of a sixteenth to a thirty-second
  // of itself, the sheet reaching that much below its last tile until the
  // run ends.
  if (running_ && height > layout_.ViewY(SheetHeight)) {
    const int bits = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(height)));
    // For a height of 1000000, bits is 20 and step is 2^15 = 32768, so the height is rounded up to
    // 31 steps, 1015808. It then stays there until the sheet outgrows it.
    const SheetCoord step = SheetCoord{1} << std::max(0, bits - 5);
    height = (height + step - 1) / step * step;
  }
  vertical_.SetLengths(height, viewport()->height());
  SyncBars();
}

SheetCoord SheetView::EndOffset() const {
  // During a run the length may be rounded up, and MaxOffset could then show blank sheet below the
  // last tile.
  if (!running_ || scene_.tiles == 0) return vertical_.MaxOffset();
  // The last tile and the margin below it at the view's bottom.
  const TileLayout::Box box = layout_.ViewBox(scene_.tiles - 1);
  return std::min(vertical_.MaxOffset(),
                  std::max<SheetCoord>(0, box.Bottom + layout_.Scale(2 * SheetMargin) - vertical_.View()));
}

void SheetView::SyncBars() {
  // Setting a bar can call scrollContentsBy, which would read the bar's coarser value back into
  // the axis and lose the exact offset. The flag stops that.
  syncing_ = true;
  const struct {
    QScrollBar* bar;
    const ScrollAxis& axis;
  } bars[] = {{horizontalScrollBar(), horizontal_}, {verticalScrollBar(), vertical_}};
  for (const auto& b : bars) {
    // The range comes before the value, because a Qt bar cuts a value to the range it has at that
    // moment.
    b.bar->setRange(0, b.axis.BarMaximum());
    b.bar->setPageStep(b.axis.BarPage());
    b.bar->setSingleStep(static_cast<int>(std::max<SheetCoord>(1, LineStep() / b.axis.Unit())));
    b.bar->setValue(b.axis.BarValue());
  }
  syncing_ = false;
}

void SheetView::ScrollTo(SheetCoord x, SheetCoord y) {
  horizontal_.SetOffset(x);
  vertical_.SetOffset(y);
  SyncBars();
  viewport()->update();
}

// The distances passed in are ignored: a bar's step can stand for many pixels, so the axes read
// the bar's value itself.
void SheetView::scrollContentsBy(int, int) {
  if (syncing_) return;
  horizontal_.SetBarValue(horizontalScrollBar()->value());
  vertical_.SetBarValue(verticalScrollBar()->value());
  viewport()->update();
}

void SheetView::resizeEvent(QResizeEvent* event) {
  TScrollBox::resizeEvent(event);
  // Below 100 % the tiles fill the width: the tile at the top left stays.
  Relayout(AnchorAt(QPoint(0, 0)));
}

void SheetView::paintEvent(QPaintEvent* event) {
  const QRect r = event->rect();
  if (r.isEmpty()) return;
  // The canvas is kept between paints and made anew only when the size to draw changes.
  if (canvas_.size() != r.size()) canvas_ = QImage(r.size(), QImage::Format_RGB32);
  painter_.Paint(canvas_, layout_, scene_, *shown_, horizontal_.Offset() + r.x(),
                 vertical_.Offset() + r.y());
  QPainter painter(viewport());
  painter.drawImage(r.topLeft(), canvas_);
  // The keys act on the sheet while it shows this frame.
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusFrame));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the rectangle's edge, so moving in by half its width, 1 pixel for a
    // frame of 2, keeps the whole frame inside the viewport.
    painter.drawRect(QRectF(viewport()->rect()).adjusted(kFocusFrame / 2.0, kFocusFrame / 2.0,
                                                         -kFocusFrame / 2.0, -kFocusFrame / 2.0));
  }
}

void SheetView::focusInEvent(QFocusEvent* event) {
  TScrollBox::focusInEvent(event);
  viewport()->update();
}

void SheetView::focusOutEvent(QFocusEvent* event) {
  TScrollBox::focusOutEvent(event);
  viewport()->update();
}

bool SheetView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return TScrollBox::viewportEvent(event);
  // Over a tile: its path number and moves, until the pointer leaves it;
  // elsewhere the sheet's own tip.
  const QPoint at = static_cast<QHelpEvent*>(event)->pos();
  const TileNumber number = TileAt(at);
  if (number == 0) return TScrollBox::viewportEvent(event);
  const TileLayout::Box box = layout_.ViewBox(number - 1);
  // The offset is subtracted before the cast to int: box.Left and box.Top can be far beyond an
  // int, but a tile under the pointer is near the view.
  const QRect tile(static_cast<int>(box.Left - horizontal_.Offset()),
                   static_cast<int>(box.Top - vertical_.Offset()),
                   static_cast<int>(box.Right - box.Left), static_cast<int>(box.Bottom - box.Top));
  QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TileTip(number), viewport(),
                     tile);
  return true;
}

QString SheetView::TileTip(TileNumber number) const {
  // Moves in lines of at most 64 letters: 8 x 8's on one.
  const QString moves = QString::fromStdString(shown_->Moves(number - 1));
  QStringList lines;
  // The last line takes what is left: 130 letters give lines of 64, 64 and 2.
  for (qsizetype at = 0; at < moves.size(); at += 64) lines << moves.mid(at, 64);
  return QString::fromUtf8("経路 %1 / %2\n%3").arg(Grouped(number), Grouped(scene_.found), lines.join('\n'));
}

TileNumber SheetView::TileAt(QPoint at) const {
  const std::optional<TileNumber> i =
      layout_.TileAt(layout_.UnitsAtX(horizontal_.Offset() + at.x()),
                     layout_.UnitsAtY(vertical_.Offset() + at.y()), scene_.tiles);
  return i ? *i + 1 : 0;
}

// A number past the last tile counts as none. OnSelect is called only on a real change, and after
// scene_ holds the new number, so the callback can read it from the view.
void SheetView::Choose(TileNumber number) {
  if (number > scene_.tiles) number = 0;
  if (number == scene_.selected) return;
  scene_.selected = number;
  viewport()->update();
  if (OnSelect) OnSelect(number);
}

void SheetView::Select(TileNumber number) {
  Choose(number);
  // Choose may have turned the number into 0, which has no box to scroll to.
  if (scene_.selected == 0) return;
  const TileLayout::Box box = layout_.ViewBox(scene_.selected - 1);
  if (box.Top < vertical_.Offset() || box.Bottom > vertical_.Offset() + vertical_.View())
    vertical_.Center(box.Top, box.Bottom);
  horizontal_.Reveal(box.Left, box.Right);
  // Center and Reveal have already moved the axes; this brings the bars into line and repaints.
  ScrollTo(horizontal_.Offset(), vertical_.Offset());
}

// The number must be from 1 to the tile count, as number - 1 is used directly; keyPressEvent keeps
// to that.
void SheetView::Step(TileNumber number) {
  Choose(number);
  const TileLayout::Box box = layout_.ViewBox(number - 1);
  horizontal_.Reveal(box.Left, box.Right);
  vertical_.Reveal(box.Top, box.Bottom);
  ScrollTo(horizontal_.Offset(), vertical_.Offset());
}

void SheetView::GoToFirst() {
  Choose(scene_.tiles > 0 ? 1 : 0);
  ScrollTo(0, 0);
}

void SheetView::GoToLast() {
  Choose(scene_.tiles);
  // Without tiles, tiles - 1 would wrap round to a huge index.
  if (scene_.tiles > 0) {
    const TileLayout::Box box = layout_.ViewBox(scene_.tiles - 1);
    horizontal_.Reveal(box.Left, box.Right);
  }
  ScrollTo(horizontal_.Offset(), EndOffset());
}

SheetCoord SheetView::LineStep() const {
  const SheetCoord tile = layout_.Scale(layout_.HasGrid() ? layout_.TileHeight() : 160);
  // A quarter of a tile's height, but at least 8 pixels so that small tiles still scroll: 160
  // gives 40, 20 gives 8.
  return std::max<SheetCoord>(8, tile / 4);
}

void SheetView::CopySelected() const {
  if (scene_.selected == 0) return;
  QApplication::clipboard()->setText(QString::fromStdString(shown_->Moves(scene_.selected - 1)));
}

void SheetView::keyPressEvent(QKeyEvent* event) {
  // Tested before the modifiers, since the copy shortcut holds one itself and would be passed on
  // below.
  if (event->matches(QKeySequence::Copy)) {
    CopySelected();
    return;
  }
  // Keys with Ctrl or Alt belong to the menus.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    TScrollBox::keyPressEvent(event);
    return;
  }
  // A selected tile moves with the arrows, Home and End; without one they
  // scroll.
  if (scene_.selected > 0 && layout_.HasGrid()) {
    const TileNumber n = scene_.selected;
    const TileNumber last = scene_.tiles;
    const TileNumber row = static_cast<TileNumber>(layout_.PerRow());
    switch (event->key()) {
      // At an edge the same number is passed on, so the key still scrolls the selected tile back
      // into view.
      case Qt::Key_Left: return Step(n > 1 ? n - 1 : n);
      case Qt::Key_Right: return Step(std::min(n + 1, last));
      case Qt::Key_Up: return Step(n > row ? n - row : n);
      // Down from above a short last row goes to its last tile.
      case Qt::Key_Down:
        // With 8 a row and 20 tiles, 14 would go to 22 and is cut to 20; 18 is in the last row
        // already and stays.
        return Step(layout_.Row(n - 1) < layout_.Row(last - 1) ? std::min(n + row, last) : n);
      case Qt::Key_Home: return GoToFirst();
      case Qt::Key_End: return GoToLast();
      // PageUp, PageDown and Enter are handled by the second switch, with or without a selection.
      default: break;
    }
  }
  const SheetCoord line = LineStep();
  // A page is one line short of the view, so that a line of the old view stays visible; in a very
  // low view it is still a whole line.
  const SheetCoord page = std::max(line, vertical_.View() - line);
  SheetCoord x = horizontal_.Offset();
  SheetCoord y = vertical_.Offset();
  switch (event->key()) {
    case Qt::Key_Up: y -= line; break;
    case Qt::Key_Down: y += line; break;
    case Qt::Key_Left: x -= line; break;
    case Qt::Key_Right: x += line; break;
    case Qt::Key_PageUp: y -= page; break;
    case Qt::Key_PageDown: y += page; break;
    case Qt::Key_Home: y = 0; break;
    case Qt::Key_End: y = EndOffset(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (scene_.selected > 0 && OnOpen) OnOpen(scene_.selected);
      return;
    default:
      TScrollBox::keyPressEvent(event);
      return;
  }
  ScrollTo(x, y);
}

void SheetView::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (event->modifiers() & Qt::ControlModifier) {
    // A notch is 120 eighths of a degree; a touchpad sends less at a time.
    wheelZoom_ += event->angleDelta().y();
    // Turns add up until they make a notch: three of 50 give one step and leave 30. At the last
    // step the notch is still used up, so turning back takes effect at once.
    for (; wheelZoom_ >= 120; wheelZoom_ -= 120) {
      const int* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
      if (next != std::end(kZoomSteps)) ZoomAbout(*next, event->position().toPoint());
    }
    for (; wheelZoom_ <= -120; wheelZoom_ += 120) {
      // lower_bound finds the first step not below the zoom, so the one before it is the next
      // smaller: 75 from 100.
      const int* below = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
      if (below != std::begin(kZoomSteps)) ZoomAbout(*(below - 1), event->position().toPoint());
    }
    return;
  }
  QPoint delta = event->pixelDelta();
  if (delta.isNull()) {
    // A notch scrolls as many lines as the desktop asks (three unless set).
    const SheetCoord perNotch = LineStep() * QApplication::wheelScrollLines();
    // Multiplying before dividing keeps part notches: with 120 pixels a notch, a turn of 30
    // scrolls 30.
    delta = QPoint(static_cast<int>(event->angleDelta().x() * perNotch / 120),
                   static_cast<int>(event->angleDelta().y() * perNotch / 120));
  }
  ScrollTo(horizontal_.Offset() - delta.x(), vertical_.Offset() - delta.y());
}

void SheetView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // A click beside the tiles gives 0 and so clears the selection.
  if (event->button() == Qt::LeftButton) Choose(TileAt(event->position().toPoint()));
}

void SheetView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const TileNumber number = TileAt(event->position().toPoint());
  Choose(number);
  if (number > 0 && OnOpen) OnOpen(number);
}

}  // namespace zenkora
