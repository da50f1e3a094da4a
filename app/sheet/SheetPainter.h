// Paints the part of the sheet that the window's view shows: the white
// sheet, every tile in it drawn from the kept paths as the sheet's bitmap
// draws it (blue lines 2 units wide, at the view's zoom), the selected
// tile's frame, and where a run found more paths than were kept, a line
// saying from which path on nothing was kept. Nothing is held per tile: a
// tile is drawn from its two bits a move whenever it comes into view.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

#include "app/sheet/TileLayout.h"
#include "output/PathStore.h"

namespace zenkora {

// What the sheet shows.
struct SheetScene {
  // A sheet to show; before the first run or clear the box's background
  // shows where the sheet will be.
  bool drawn = false;
  // Paths 1..tiles of the store are drawn, each in its tile.
  std::uint64_t tiles = 0;
  // The sheet is fitted to this many tiles...
  std::uint64_t reach = 0;
  // ... but is at least as tall as the bitmap, as during a run.
  bool wholeSheet = true;
  // Paths the run found: those past tiles were not kept, and the sheet
  // ends with a line that says so.
  std::uint64_t found = 0;
  // The selected tile's path number (from 1), 0 when none is.
  std::uint64_t selected = 0;

  bool Unkept() const { return found > tiles; }
};

class SheetPainter {
 public:
  static constexpr QRgb kPathColour = 0xFF0000FF;
  static constexpr QRgb kSheetColour = 0xFFFFFFFF;
  static constexpr QRgb kSelectionColour = 0xFFFF8000;
  static constexpr QRgb kNoticeColour = 0xFFB00020;
  // The selected tile's frame, in pixels, inside its box.
  static constexpr int kFrameWidth = 2;

  // background shows beside and below the sheet; font writes the notice.
  SheetPainter(QColor background, const QFont& font);

  // The scene's size in the view's pixels (TileLayout::ViewX, ViewY).
  std::int64_t Width(const TileLayout& layout) const;
  std::int64_t Height(const TileLayout& layout, const SheetScene& scene) const;
  // The sheet's height in sheet units, without the notice.
  static std::int64_t SheetUnitsHigh(const TileLayout& layout, const SheetScene& scene);

  // Paints into image the view's pixels from (left, top), as many as it
  // has. A tile's path comes from paths, path n (from 1) being kept path
  // n - 1.
  // REQUIRES: scene.tiles <= paths.Kept(); image is QImage::Format_RGB32.
  void Paint(QImage& image, const TileLayout& layout, const SheetScene& scene,
             const PathStore& paths, std::int64_t left, std::int64_t top) const;

  // The notice's text for a run that found found paths and kept kept, the
  // rest for the reason why: the store's byteLimit, or the memory left.
  static QString NoticeText(std::uint64_t kept, std::uint64_t found, std::size_t byteLimit,
                            PathStore::Limit why = PathStore::Limit::Bytes);

 private:
  int NoticeHeight() const;

  QColor background_;
  QFont font_;
};

}  // namespace zenkora
