// Where the tiles of a run lie in the window's view of the sheet at a zoom.
// At 100 % and above they lie as on the sheet's bitmap, TilesPerRow to a
// row; below 100 % as many to a row as the view's width holds, so that a
// small zoom shows many more paths at once. A position is reckoned in sheet
// units in that arrangement, then scaled by the zoom and rounded. An 8 x 8
// run's sheet is three billion units tall, so everything is 64-bit.
#pragma once

#include <cstdint>
#include <optional>

namespace zenkora {

class TileLayout {
 public:
  static constexpr int kMinZoom = 25;
  static constexpr int kMaxZoom = 400;
  // The sheet point at the view's top left corner when it is scrolled to
  // the top left: the stored layout places the sheet's image at (-2, -8)
  // inside its box.
  static constexpr int kViewLeft = 2;
  static constexpr int kViewTop = 8;

  // The tiles of a rows x columns grid (0 x 0: no grid, and no tiles) at
  // zoom percent, in a view viewWidth pixels wide.
  // REQUIRES: kMinZoom <= zoom <= kMaxZoom.
  TileLayout(int rows, int columns, int zoom, int viewWidth);

  int Zoom() const { return zoom_; }
  bool HasGrid() const { return tileWidth_ > 0; }
  int PerRow() const { return perRow_; }
  // A tile's size in sheet units, its cells CellPitch apart.
  int TileWidth() const { return tileWidth_; }
  int TileHeight() const { return tileHeight_; }

  // A length or position in sheet units as pixels of the view, rounded to
  // the nearest (half up).
  // REQUIRES: units >= 0.
  std::int64_t Scale(std::int64_t units) const { return (units * zoom_ + 50) / 100; }
  // A view's pixel as the sheet units of its left or top edge, roughly.
  std::int64_t Unscale(std::int64_t pixels) const { return pixels * 100 / zoom_; }

  // Sheet units as the view's pixels counted from its top left corner at
  // scroll position 0, and back (roughly: to the unit at a pixel's edge).
  std::int64_t ViewX(std::int64_t units) const { return Scale(units) - Scale(kViewLeft); }
  std::int64_t ViewY(std::int64_t units) const { return Scale(units) - Scale(kViewTop); }
  std::int64_t UnitsAtX(std::int64_t x) const { return Unscale(x + Scale(kViewLeft)); }
  std::int64_t UnitsAtY(std::int64_t y) const { return Unscale(y + Scale(kViewTop)); }

  // Where tile i (from 0) starts, in sheet units: the point of its start
  // cell. Its box, the part of the sheet that is its own, reaches from
  // CellPitch left of and above that point, one tile size across and down.
  std::int64_t OriginX(std::uint64_t i) const;
  std::int64_t OriginY(std::uint64_t i) const;
  std::int64_t Row(std::uint64_t i) const { return static_cast<std::int64_t>(i / perRow_); }
  // Tile i's box in the view's pixels (ViewX, ViewY), right and bottom
  // excluded.
  struct Box {
    std::int64_t Left, Top, Right, Bottom;
  };
  Box ViewBox(std::uint64_t i) const;

  // The sheet's width in sheet units: the bitmap's, or the tiles' where
  // more of them lie side by side.
  std::int64_t SheetUnitsWide() const;
  // The sheet's height in sheet units fitted to n tiles: their rows, one
  // when there is none, and a margin above and below.
  std::int64_t FittedHeight(std::uint64_t n) const;

  // Tiles 0..n - 1 that lie wholly above the sheet unit bottom.
  std::uint64_t TilesAbove(std::int64_t bottom, std::uint64_t n) const;
  // The first tile row and the row past the last whose boxes reach into
  // the sheet's rows top..bottom - 1 (sheet units).
  std::int64_t FirstRowIn(std::int64_t top) const;
  std::int64_t EndRowIn(std::int64_t bottom) const;
  // The tile among the first n whose box holds the sheet point (x, y).
  std::optional<std::uint64_t> TileAt(std::int64_t x, std::int64_t y, std::uint64_t n) const;
  // The tile among the first n nearest to it: in its row, or the last.
  // REQUIRES: HasGrid(); n > 0.
  std::uint64_t NearestTile(std::int64_t x, std::int64_t y, std::uint64_t n) const;

 private:
  int zoom_;
  int tileWidth_ = 0;
  int tileHeight_ = 0;
  int perRow_ = 1;
};

}  // namespace zenkora
