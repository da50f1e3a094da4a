#include "app/sheet/TileLayout.h"

#include <algorithm>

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
    const std::int64_t wide = Unscale(std::max(viewWidth, 0)) - (SheetWidth - LayoutWidth);
    perRow_ = static_cast<int>(std::max<std::int64_t>(perRow_, wide / tileWidth_));
  }
}

std::int64_t TileLayout::OriginX(std::uint64_t i) const {
  return std::int64_t{tileWidth_} * static_cast<std::int64_t>(i % perRow_) + SheetMargin;
}

std::int64_t TileLayout::OriginY(std::uint64_t i) const {
  return std::int64_t{tileHeight_} * Row(i) + SheetMargin;
}

TileLayout::Box TileLayout::ViewBox(std::uint64_t i) const {
  const std::int64_t x = OriginX(i) - kBoxLead;
  const std::int64_t y = OriginY(i) - kBoxLead;
  return Box{ViewX(x), ViewY(y), ViewX(x + tileWidth_), ViewY(y + tileHeight_)};
}

std::int64_t TileLayout::SheetUnitsWide() const {
  return std::max<std::int64_t>(SheetWidth,
                                std::int64_t{perRow_} * tileWidth_ + (SheetWidth - LayoutWidth));
}

std::int64_t TileLayout::FittedHeight(std::uint64_t n) const {
  // As FitSheet reckons it: with no tile, one empty row stays shown.
  const std::int64_t rows = n == 0 ? 1 : static_cast<std::int64_t>((n - 1) / perRow_) + 1;
  return std::int64_t{tileHeight_} * rows + 2 * SheetMargin;
}

std::uint64_t TileLayout::TilesAbove(std::int64_t bottom, std::uint64_t n) const {
  if (!HasGrid() || bottom <= 0) return 0;
  // Rows 0..(bottom div TileHeight) - 1 lie wholly above, their last drawn
  // point a margin short of their end.
  return std::min(n, static_cast<std::uint64_t>(bottom / tileHeight_) * perRow_);
}

std::int64_t TileLayout::FirstRowIn(std::int64_t top) const {
  if (!HasGrid()) return 0;
  // Row r's box covers SheetMargin - kBoxLead + TileHeight * r onwards.
  return std::max<std::int64_t>(0, (top - (SheetMargin - kBoxLead)) / tileHeight_);
}

std::int64_t TileLayout::EndRowIn(std::int64_t bottom) const {
  if (!HasGrid()) return 0;
  const std::int64_t below = bottom - (SheetMargin - kBoxLead);
  return below <= 0 ? 0 : (below + tileHeight_ - 1) / tileHeight_;
}

std::optional<std::uint64_t> TileLayout::TileAt(std::int64_t x, std::int64_t y,
                                                std::uint64_t n) const {
  if (!HasGrid()) return std::nullopt;
  const std::int64_t left = x - (SheetMargin - kBoxLead);
  const std::int64_t top = y - (SheetMargin - kBoxLead);
  if (left < 0 || top < 0) return std::nullopt;
  const std::int64_t column = left / tileWidth_;
  if (column >= perRow_) return std::nullopt;
  const auto i = static_cast<std::uint64_t>(top / tileHeight_) * perRow_ + column;
  if (i >= n) return std::nullopt;
  return i;
}

std::uint64_t TileLayout::NearestTile(std::int64_t x, std::int64_t y, std::uint64_t n) const {
  const std::int64_t row = std::max<std::int64_t>(0, y - (SheetMargin - kBoxLead)) / tileHeight_;
  const std::int64_t column =
      std::clamp<std::int64_t>((x - (SheetMargin - kBoxLead)) / tileWidth_, 0, perRow_ - 1);
  return std::min<std::uint64_t>(static_cast<std::uint64_t>(row) * perRow_ + column, n - 1);
}

}  // namespace zenkora
