// One path drawn large over its grid, for the tile viewer: the cells as
// dots, the path through their middles, its start and end marked, and when
// both sides are even the one cell that it leaves out.
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <optional>

#include "search/SearchState.h"

class QPainter;

namespace zenkora {

struct GridCell {
  int X = 0;  // column
  int Y = 0;  // row
  bool operator==(const GridCell&) const = default;
};

// The cell that the path in points 0..moveCount of X and Y leaves out of a
// rows x columns grid, when it covers all but one.
std::optional<GridCell> SkippedCell(const PathArray& X, const PathArray& Y, int moveCount,
                                    int rows, int columns);

// Where the cells of a rows x columns grid lie in a picture of size.
struct PictureGrid {
  int Cell = 1;   // pixels from one cell's middle to the next
  QPoint Corner;  // the middle of cell (0, 0)
  QPoint Middle(int x, int y) const { return Corner + QPoint(x * Cell, y * Cell); }
};
PictureGrid PictureGridOf(QSize size, int rows, int columns);

struct PathPictureColours {
  static constexpr QRgb kPath = 0xFF0000FF;
  static constexpr QRgb kStart = 0xFF1B8A2E;
  static constexpr QRgb kEnd = 0xFFD32F2F;
  static constexpr QRgb kSkipped = 0xFF8A8A8A;
  static constexpr QRgb kDot = 0xFFC8C8C8;
};

// Paints the path on white over all of size.
void PaintPathPicture(QPainter& painter, QSize size, const PathArray& X, const PathArray& Y,
                      int moveCount, int rows, int columns);

class PathPicture : public QWidget {
 public:
  explicit PathPicture(QWidget* parent);
  void SetPath(const PathArray& X, const PathArray& Y, int moveCount, int rows, int columns);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PathArray x_{};
  PathArray y_{};
  int moveCount_ = 0;
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace zenkora
