#include "app/sheet/TileLayout.h"

#include <algorithm>
#include <cstdint>

#include "output/Sheet.h"

namespace zenkora {

namespace {

// A tile's box starts this far before its start cell's point.
constexpr int kBoxLead = CellPitch;

}  // namespace

TileLayout::TileLayout(int rows, int columns, int zoom, int viewWidth) : zoom_(zoom) {
  if (rows <= 0 || columns <= 0) return;
  tileWidth_ = TileSizeOf(columns);
  tileHeight_ = TileSizeOf(rows);
  perRow_ = LayoutWidth / tileWidth_;
  if (zoom < 100) {
    // As many as fit, keeping the margin and the gap that the bitmap's
    // LayoutWidth leaves beside SheetWidth.
    const SheetCoord wide = Unscale(std::max(viewWidth, 0)) - (SheetWidth - LayoutWidth);
    perRow_ = static_cast<int>(std::max<SheetCoord>(perRow_, wide / tileWidth_));
  }
}

bool TileLayout::Holds(int rows, int columns, TileNumber n) {
  // Fewest tiles a row at 100 % and above, so the most rows.
  const TileLayout layout(rows, columns, 100, 0);
  if (!layout.HasGrid()) return false;
  constexpr TileNumber kReach = ~TileNumber{0} >> 1;  // the largest SheetCoord
  constexpr TileNumber kUnits = kReach / 4 / kMaxZoom * 100;
  return n / layout.perRow_ + 1 <= (kUnits - 2 * SheetMargin) / layout.tileHeight_;
}

SheetCoord TileLayout::OriginX(TileNumber i) const {
  return SheetCoord{tileWidth_} * static_cast<SheetCoord>(i % perRow_) + SheetMargin;
}

SheetCoord TileLayout::OriginY(TileNumber i) const {
  return SheetCoord{tileHeight_} * Row(i) + SheetMargin;
}

TileLayout::Box TileLayout::ViewBox(TileNumber i) const {
  const SheetCoord x = OriginX(i) - kBoxLead;
  const SheetCoord y = OriginY(i) - kBoxLead;
  return Box{ViewX(x), ViewY(y), ViewX(x + tileWidth_), ViewY(y + tileHeight_)};
}

SheetCoord TileLayout::SheetUnitsWide() const {
  return std::max<SheetCoord>(SheetWidth,
                                SheetCoord{perRow_} * tileWidth_ + (SheetWidth - LayoutWidth));
}

SheetCoord TileLayout::FittedHeight(TileNumber n) const {
  // As FitSheet reckons it: with no tile, one empty row stays shown.
  const SheetCoord rows = n == 0 ? 1 : static_cast<SheetCoord>((n - 1) / perRow_) + 1;
  return SheetCoord{tileHeight_} * rows + 2 * SheetMargin;
}

TileNumber TileLayout::TilesAbove(SheetCoord bottom, TileNumber n) const {
  if (!HasGrid() || bottom <= 0) return 0;
  // Rows 0..(bottom div TileHeight) - 1 lie wholly above, their last drawn
  // point a margin short of their end.
  return std::min(n, static_cast<TileNumber>(bottom / tileHeight_) * perRow_);
}

SheetCoord TileLayout::FirstRowIn(SheetCoord top) const {
  if (!HasGrid()) return 0;
  // Row r's box covers SheetMargin - kBoxLead + TileHeight * r onwards.
  return std::max<SheetCoord>(0, (top - (SheetMargin - kBoxLead)) / tileHeight_);
}

SheetCoord TileLayout::EndRowIn(SheetCoord bottom) const {
  if (!HasGrid()) return 0;
  const SheetCoord below = bottom - (SheetMargin - kBoxLead);
  return below <= 0 ? 0 : (below + tileHeight_ - 1) / tileHeight_;
}

std::optional<TileNumber> TileLayout::TileAt(SheetCoord x, SheetCoord y,
                                                TileNumber n) const {
  if (!HasGrid()) return std::nullopt;
  const SheetCoord left = x - (SheetMargin - kBoxLead);
  const SheetCoord top = y - (SheetMargin - kBoxLead);
  if (left < 0 || top < 0) return std::nullopt;
  const SheetCoord column = left / tileWidth_;
  if (column >= perRow_) return std::nullopt;
  const auto i = static_cast<TileNumber>(top / tileHeight_) * perRow_ + column;
  if (i >= n) return std::nullopt;
  return i;
}

TileNumber TileLayout::NearestTile(SheetCoord x, SheetCoord y, TileNumber n) const {
  const SheetCoord row = std::max<SheetCoord>(0, y - (SheetMargin - kBoxLead)) / tileHeight_;
  const SheetCoord column =
      std::clamp<SheetCoord>((x - (SheetMargin - kBoxLead)) / tileWidth_, 0, perRow_ - 1);
  return std::min<TileNumber>(static_cast<TileNumber>(row) * perRow_ + column, n - 1);
}

}  // namespace zenkora
