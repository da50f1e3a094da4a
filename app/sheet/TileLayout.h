// Where the tiles of a run lie in the window's view of the sheet at a zoom.
// At 100 % and above they lie as on the sheet's bitmap, TilesPerRow to a
// row; below 100 % as many to a row as the view's width holds, so that a
// small zoom shows many more paths at once. A position is reckoned in sheet
// units in that arrangement, then scaled by the zoom and rounded. The sheet
// of all 12 x 12's paths is some 10^21 units tall, past 64 bits, so
// positions and tile numbers are 128-bit.
#pragma once

#include <cstdint>
#include <optional>

#include "output/TilePaths.h"

namespace zenkora {

// A position or length on the sheet, in its units or the view's pixels.
using SheetCoord = __int128;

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

  // Below this a position is scaled in 64 bits, which is quicker.
  static constexpr SheetCoord kWide = INT64_MAX / kMaxZoom;

  // Whether a sheet of n tiles of a rows x columns grid stays, at every
  // zoom, a quarter of the offsets' reach or less, so that an offset plus
  // a view's size never overflows.
  static bool Holds(int rows, int columns, TileNumber n);

  int Zoom() const { return zoom_; }
  bool HasGrid() const { return tileWidth_ > 0; }
  int PerRow() const { return perRow_; }
  // A tile's size in sheet units, its cells CellPitch apart.
  int TileWidth() const { return tileWidth_; }
  int TileHeight() const { return tileHeight_; }

  // A length or position in sheet units as pixels of the view, rounded to
  // the nearest (half up).
  // REQUIRES: units >= 0.
  SheetCoord Scale(SheetCoord units) const {
    if (units < kWide) return (static_cast<std::int64_t>(units) * zoom_ + 50) / 100;
    return (units * zoom_ + 50) / 100;
  }
  // A view's pixel as the sheet units of its left or top edge, roughly.
  SheetCoord Unscale(SheetCoord pixels) const {
    if (pixels < kWide && pixels > -kWide) return static_cast<std::int64_t>(pixels) * 100 / zoom_;
    return pixels * 100 / zoom_;
  }

  // Sheet units as the view's pixels counted from its top left corner at
  // scroll position 0, and back (roughly: to the unit at a pixel's edge).
  SheetCoord ViewX(SheetCoord units) const { return Scale(units) - Scale(kViewLeft); }
  SheetCoord ViewY(SheetCoord units) const { return Scale(units) - Scale(kViewTop); }
  SheetCoord UnitsAtX(SheetCoord x) const { return Unscale(x + Scale(kViewLeft)); }
  SheetCoord UnitsAtY(SheetCoord y) const { return Unscale(y + Scale(kViewTop)); }

  // Where tile i (from 0) starts, in sheet units: the point of its start
  // cell. Its box, the part of the sheet that is its own, reaches from
  // CellPitch left of and above that point, one tile size across and down.
  SheetCoord OriginX(TileNumber i) const;
  SheetCoord OriginY(TileNumber i) const;
  SheetCoord Row(TileNumber i) const { return static_cast<SheetCoord>(i / perRow_); }
  // Tile i's box in the view's pixels (ViewX, ViewY), right and bottom
  // excluded.
  struct Box {
    SheetCoord Left, Top, Right, Bottom;
  };
  Box ViewBox(TileNumber i) const;

  // The sheet's width in sheet units: the bitmap's, or the tiles' where
  // more of them lie side by side.
  SheetCoord SheetUnitsWide() const;
  // The sheet's height in sheet units fitted to n tiles: their rows, one
  // when there is none, and a margin above and below.
  SheetCoord FittedHeight(TileNumber n) const;

  // Tiles 0..n - 1 that lie wholly above the sheet unit bottom.
  TileNumber TilesAbove(SheetCoord bottom, TileNumber n) const;
  // The first tile row and the row past the last whose boxes reach into
  // the sheet's rows top..bottom - 1 (sheet units).
  SheetCoord FirstRowIn(SheetCoord top) const;
  SheetCoord EndRowIn(SheetCoord bottom) const;
  // The tile among the first n whose box holds the sheet point (x, y).
  std::optional<TileNumber> TileAt(SheetCoord x, SheetCoord y, TileNumber n) const;
  // The tile among the first n nearest to it: in its row, or the last.
  // REQUIRES: HasGrid(); n > 0.
  TileNumber NearestTile(SheetCoord x, SheetCoord y, TileNumber n) const;

 private:
  int zoom_;
  int tileWidth_ = 0;
  int tileHeight_ = 0;
  int perRow_ = 1;
};

}  // namespace zenkora
