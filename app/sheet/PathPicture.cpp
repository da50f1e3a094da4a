/*
 * Draws one path over its grid, scaled to the size it is given. PictureGridOf settles where the
 * cells lie, and PaintPathPicture then paints in layers whose order matters: white ground, dots,
 * the cross on a skipped cell, the line, and last the two marks over the line's ends. PathPicture
 * keeps the path last set and paints it again at each paint event.
 */
#include "app/sheet/PathPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace zenkora {

std::optional<GridCell> SkippedCell(const PathArray& X, const PathArray& Y, int moveCount,
                                    int rows, int columns) {
  // A path of moveCount moves has moveCount + 1 points. On 3 x 3, 8 moves fill all 9 cells and
  // nothing is skipped; on 4 x 4, 14 moves fill 15 of 16 and the search goes on.
  if (moveCount + 1 >= rows * columns) return std::nullopt;
  std::vector<bool> visited(static_cast<std::size_t>(rows) * columns, false);
  for (int i = 0; i <= moveCount; ++i) visited[static_cast<std::size_t>(Y[i]) * columns + X[i]] = true;
  const auto it = std::find(visited.begin(), visited.end(), false);
  // Cells are numbered row by row, so with 4 columns index 6 is column 2, row 1. If several cells
  // were unvisited, this would be the first.
  const auto at = static_cast<int>(it - visited.begin());
  return GridCell{at % columns, at / columns};
}

PictureGrid PictureGridOf(QSize size, int rows, int columns) {
  PictureGrid g;
  // Square cells, the outer ones' middles half a cell inside the edges:
  // room for the marks.
  g.Cell = std::max(1, std::min(size.width() / std::max(columns, 1), size.height() / std::max(rows, 1)));
  // Centres the grid, then steps half a cell in. A 4 x 4 grid in 300 x 240 has cells of 60, so the
  // corner is at (30 + 30, 0 + 30) = (60, 30).
  g.Corner = QPoint((size.width() - g.Cell * columns) / 2 + g.Cell / 2,
                    (size.height() - g.Cell * rows) / 2 + g.Cell / 2);
  return g;
}

void PaintPathPicture(QPainter& painter, QSize size, const PathArray& X, const PathArray& Y,
                      int moveCount, int rows, int columns) {
  using C = PathPictureColours;
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  // Before the first SetPath the sides are 0, and the picture stays white.
  if (rows <= 0 || columns <= 0) return;
  painter.setRenderHint(QPainter::Antialiasing, true);
  const PictureGrid g = PictureGridOf(size, rows, columns);
  const double cell = g.Cell;

  // The dots lie wholly under the line, which hides them: only a cell that
  // the path leaves out shows its dot.
  const double width = std::max(2.0, cell / 6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(C::kDot));
  // A radius: with cells of 60 the line is 10 wide and reaches 5 from its middle, the dot only
  // 2.5.
  const double dot = width / 4;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) painter.drawEllipse(QPointF(g.Middle(x, y)), dot, dot);

  if (const std::optional<GridCell> skipped = SkippedCell(X, Y, moveCount, rows, columns)) {
    const QPointF m = g.Middle(skipped->X, skipped->Y);
    const double r = cell * 0.3;
    painter.setPen(QPen(QColor::fromRgb(C::kSkipped), std::max(2.0, cell / 8), Qt::SolidLine,
                        Qt::RoundCap));
    painter.drawLine(m + QPointF(-r, -r), m + QPointF(r, r));
    painter.drawLine(m + QPointF(-r, r), m + QPointF(r, -r));
  }

  // One path rather than separate lines, so that the pen's round joins apply at the turns.
  QPainterPath line(QPointF(g.Middle(X[0], Y[0])));
  for (int i = 1; i <= moveCount; ++i) line.lineTo(QPointF(g.Middle(X[i], Y[i])));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor::fromRgb(C::kPath), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(line);

  // The start a round dot, the end a square, both larger than the line.
  const double mark = std::max(4.0, cell * 0.22);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(C::kStart));
  painter.drawEllipse(QPointF(g.Middle(X[0], Y[0])), mark, mark);
  painter.setBrush(QColor::fromRgb(C::kEnd));
  const QPointF end = g.Middle(X[moveCount], Y[moveCount]);
  painter.drawRect(QRectF(end - QPointF(mark, mark), QSizeF(2 * mark, 2 * mark)));
}

PathPicture::PathPicture(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 240);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PathPicture::SetPath(const PathArray& X, const PathArray& Y, int moveCount, int rows,
                          int columns) {
  x_ = X;
  y_ = Y;
  moveCount_ = moveCount;
  rows_ = rows;
  columns_ = columns;
  // Only asks for a repaint; paintEvent reads the members later.
  update();
}

void PathPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPathPicture(painter, size(), x_, y_, moveCount_, rows_, columns_);
}

}  // namespace zenkora
