// Numbered pages: the print job's tiles, each with its path's number under
// it, and a header on every page that names the grid, the paths on the page
// and the page's number:
//
//   7 × 7 · 経路 1–35 / 111,712 · 1 / 3,192 ページ
//
// The tiles keep the print job's size on paper (PrintScale printer pixels a
// sheet unit, the sheet's tile pitch); the page is laid out within the
// printable area, a margin all round, the header at the top and as many
// columns and rows below it as fit whole, the columns centred.
#pragma once

#include <cstdint>
#include <string>

#include "output/Graphics.h"
#include "search/SearchState.h"

namespace zenkora {

// In sheet units, scaled on paper as the tiles are.
constexpr int NumberedMargin = 20;    // inside the printable area, all round
constexpr int HeaderFontHeight = 14;  // about 3.4 mm on paper
constexpr int HeaderGap = 16;         // below the header, above the first row's ink
constexpr int NumberFontHeight = 12;  // about 2.9 mm
constexpr int NumberGap = 6;          // below a tile's lowest point, above its number

// Where everything of a numbered page goes, in printer pixels from the
// printable area's top-left corner.
struct NumberedLayout {
  int Scale = 1;  // printer pixels a sheet unit
  int Columns = 0;
  int Rows = 0;
  int PitchX = 0;  // from one tile's origin to the next one's
  int PitchY = 0;
  int Left = 0;  // the origin (start cell) of the tile in column 0, row 0
  int Top = 0;
  int BlockLeft = 0;  // the left edge of the columns' ink, where the header starts
  int HeaderTop = 0;
  int Width = 0;  // the printable area
  int Height = 0;

  int PerPage() const { return Columns * Rows; }
  bool operator==(const NumberedLayout&) const = default;
};

// The numbered layout of the grid of s at s.PrinterDpi on a printable area
// of width x height printer pixels, the widest number being that of
// largestNumber. Throws Exception when not even one tile with its number
// fits.
// REQUIRES: SetSearchParameters has run on s.
NumberedLayout LayOutNumberedPage(const SearchState& s, int width, int height,
                                  std::uint64_t largestNumber);

// The header of a page holding paths first to last of a run that found
// found paths (0: not known), page page of pages.
std::string NumberedHeader(int rows, int columns, std::uint64_t first, std::uint64_t last,
                           std::uint64_t found, std::uint64_t page, std::uint64_t pages);

// Draws header at the top of a page laid out as layout, in the pen's colour.
void DrawNumberedHeader(TCanvas& canvas, const NumberedLayout& layout, const std::string& header);

// Draws the path in points 0..s.MoveCount of X and Y in place slot (from 0,
// row by row) of a page laid out as layout, and number under it.
// REQUIRES: 0 <= slot < layout.PerPage().
void DrawNumberedTile(TCanvas& canvas, const NumberedLayout& layout, const SearchState& s,
                      int slot, std::uint64_t number, const PathArray& X, const PathArray& Y);

}  // namespace zenkora
