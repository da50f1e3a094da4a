/*
 * Paints the part of the sheet that a view shows into an image, visiting only the rows that can
 * reach into it. TileLayout turns sheet units into view pixels in 64 bits, and Fill shifts and
 * clips these to the image's own int pixels last. Paint works from back to front: background,
 * sheet, paths, the selection's frame, then the notice below the sheet. Width and Height give the
 * extents that Paint fills with the sheet's colour.
 */
#include "app/sheet/SheetPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "output/Sheet.h"
#include "platform/Grouped.h"

namespace zenkora {

namespace {

// The image's pixels that the view's pixels left..right - 1, top..bottom - 1
// cover, when the image's top left pixel is the view's (x0, y0).
class Fill {
 public:
  Fill(QImage& image, std::int64_t x0, std::int64_t y0) : image_(image), x0_(x0), y0_(y0) {}

  void Rect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
            QRgb colour) {
    // Clamped before the cast, as a view pixel may not fit in an int. With x0_ at 5000000000, a
    // left of 5000000100 becomes 100. A rectangle wholly outside ends up with equal edges and
    // fills nothing.
    const int l = static_cast<int>(std::clamp<std::int64_t>(left - x0_, 0, image_.width()));
    const int r = static_cast<int>(std::clamp<std::int64_t>(right - x0_, 0, image_.width()));
    const int t = static_cast<int>(std::clamp<std::int64_t>(top - y0_, 0, image_.height()));
    const int b = static_cast<int>(std::clamp<std::int64_t>(bottom - y0_, 0, image_.height()));
    for (int y = t; y < b; ++y) {
      // Takes each pixel as a 32-bit QRgb, so the image must have a format of that kind, such as
      // RGB32.
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      std::fill(line + l, line + r, colour);
    }
  }

 private:
  QImage& image_;
  std::int64_t x0_;
  std::int64_t y0_;
};

}  // namespace

SheetPainter::SheetPainter(QColor background, const QFont& font)
    : background_(background), font_(font) {}

int SheetPainter::NoticeHeight() const { return 3 * QFontMetrics(font_).height(); }

std::int64_t SheetPainter::SheetUnitsHigh(const TileLayout& layout, const SheetScene& scene) {
  const std::int64_t fitted = layout.HasGrid() ? layout.FittedHeight(scene.reach) : 0;
  // With wholeSheet the sheet is at least SheetHeight high, and grows when the tiles reach
  // further.
  return std::max<std::int64_t>(scene.wholeSheet ? SheetHeight : 0, fitted);
}

std::int64_t SheetPainter::Width(const TileLayout& layout) const {
  return layout.ViewX(layout.SheetUnitsWide());
}

std::int64_t SheetPainter::Height(const TileLayout& layout, const SheetScene& scene) const {
  // The notice is added after scaling, in pixels, so its text stays the same size at any zoom.
  return layout.ViewY(SheetUnitsHigh(layout, scene)) + (scene.Unkept() ? NoticeHeight() : 0);
}

void SheetPainter::Paint(QImage& image, const TileLayout& layout, const SheetScene& scene,
                         const PathStore& paths, std::int64_t left, std::int64_t top) const {
  image.fill(background_);
  if (!scene.drawn) return;
  const std::int64_t right = left + image.width();
  const std::int64_t bottom = top + image.height();
  Fill fill(image, left, top);
  const std::int64_t sheetBottom = layout.ViewY(SheetUnitsHigh(layout, scene));
  // This height includes the notice, which therefore lies on the sheet's colour as well.
  fill.Rect(layout.ViewX(0), layout.ViewY(0), Width(layout), Height(layout, scene), kSheetColour);
  if (!layout.HasGrid()) return;

  // The tiles whose boxes reach into view, a unit more on every side for
  // the rounding of Unscale.
  const std::int64_t firstRow = layout.FirstRowIn(layout.UnitsAtY(top) - 1);
  const std::int64_t endRow = layout.EndRowIn(layout.UnitsAtY(bottom) + 1);
  const std::int64_t leftUnits = layout.UnitsAtX(left) - 1;
  const std::int64_t rightUnits = layout.UnitsAtX(right) + 1;
  const int perRow = layout.PerRow();
  const int pitch = CellPitch;
  PathArray X{}, Y{};
  for (std::int64_t row = firstRow; row < endRow; ++row) {
    for (int column = 0; column < perRow; ++column) {
      // Tiles are numbered row by row from 0: with 5 to a row, row 2, column 3 is tile 13. The
      // cast comes first to multiply in 64 bits.
      const std::uint64_t i = static_cast<std::uint64_t>(row) * perRow + column;
      // The last row may be only partly filled.
      if (i >= scene.tiles) break;
      const std::int64_t x0 = layout.OriginX(i);
      const std::int64_t y0 = layout.OriginY(i);
      // A tile's box begins one pitch left of its origin. Past the right edge the rest of the row
      // is out of view too, while a tile left of the view may still have visible ones after it.
      if (x0 - pitch >= rightUnits) break;
      if (x0 - pitch + layout.TileWidth() <= leftUnits) continue;
      paths.Path(i, X, Y);
      // What DrawSolutionTile draws, a pen 2 units wide: each level or
      // upright line is the rectangle one unit beyond its ends on every
      // side, and the first line, from the origin to itself, a 2 x 2 dot.
      // Scaled and rounded, neighbouring lines still meet.
      std::int64_t px = x0;
      std::int64_t py = y0;
      for (int k = 0; k <= paths.MoveCount(); ++k) {
        const std::int64_t qx = x0 + pitch * X[k];
        const std::int64_t qy = y0 + pitch * Y[k];
        // A line from (20, 30) to (40, 30) covers 19..41 by 29..31. One going on down from (40,
        // 30) starts with the square 39..41 by 29..31, so the two overlap at the corner and leave
        // no notch.
        std::int64_t l = layout.ViewX(std::min(px, qx) - 1);
        std::int64_t r = layout.ViewX(std::max(px, qx) + 1);
        std::int64_t t = layout.ViewY(std::min(py, qy) - 1);
        std::int64_t b = layout.ViewY(std::max(py, qy) + 1);
        // Below 100 % a line may round to nothing across; it stays a pixel.
        if (r == l) ++r;
        if (b == t) ++b;
        fill.Rect(l, t, r, b, kPathColour);
        px = qx;
        py = qy;
      }
    }
  }

  // Selected paths count from 1 and boxes from 0. A selection of 0, or one beyond the kept tiles,
  // gets no frame.
  if (scene.selected > 0 && scene.selected <= scene.tiles) {
    const TileLayout::Box box = layout.ViewBox(scene.selected - 1);
    // The frame's width is in view pixels, not scaled, and lies inside the box.
    const int w = kFrameWidth;
    fill.Rect(box.Left, box.Top, box.Right, box.Top + w, kSelectionColour);
    fill.Rect(box.Left, box.Bottom - w, box.Right, box.Bottom, kSelectionColour);
    fill.Rect(box.Left, box.Top, box.Left + w, box.Bottom, kSelectionColour);
    fill.Rect(box.Right - w, box.Top, box.Right, box.Bottom, kSelectionColour);
  }

  // Only when the notice's strip overlaps the image, which also keeps sheetBottom - top between
  // -NoticeHeight() and the image's height, within int.
  if (scene.Unkept() && sheetBottom < bottom && sheetBottom + NoticeHeight() > top) {
    QPainter painter(&image);
    // Puts the painter's origin at the notice's top left corner, so what follows is in the
    // notice's own pixels.
    painter.translate(static_cast<int>(-left), static_cast<int>(sheetBottom - top));
    const int width = static_cast<int>(Width(layout));
    const int height = NoticeHeight();
    painter.fillRect(0, 0, width, 2, QColor::fromRgb(kNoticeColour));
    painter.setPen(QColor::fromRgb(kNoticeColour));
    painter.setFont(font_);
    painter.drawText(QRect(SheetMargin, 2, width - 2 * SheetMargin, height - 2),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     NoticeText(scene.tiles, scene.found, paths.ByteLimit(), paths.Reached()));
  }
}

// With 1000 kept of 1500 found, the text names path 1001 as the first left out, 500 as the number
// left out and 1500 as the total.
QString SheetPainter::NoticeText(std::uint64_t kept, std::uint64_t found, std::size_t byteLimit,
                                 PathStore::Limit why) {
  if (why == PathStore::Limit::Memory)
    return QString::fromUtf8("経路 %1 から先の %2 本は、使えるメモリの残りが少なくなったため"
                             "保持せず、表示できません (見つかった経路は全部で %3 本)")
        .arg(Grouped(kept + 1), Grouped(found - kept), Grouped(found));
  // The shift gives whole units of 2^30 bytes, dropping any fraction.
  return QString::fromUtf8("経路 %1 から先の %2 本は、保持する経路の上限 (%3 GB) を超えたため"
                           "表示できません (見つかった経路は全部で %4 本)")
      .arg(Grouped(kept + 1), Grouped(found - kept), QString::number(byteLimit >> 30),
           Grouped(found));
}

}  // namespace zenkora
