// The result sheet's bitmap: 900 x 250000 pixels to the code that draws on
// it, without costing 900 MB. Pixels live in horizontal bands, each made
// when first drawn on. A band that a fill covers whole keeps only its colour;
// fills of one colour on it after that, and level or upright lines of an
// even pen width (all that tiles are made of, drawn as fills), are kept as a
// list of rectangles, up to kMaxFills of them: the pixels are worked out
// from it when read. Anything else is drawn by Qt on a few "hot" RGB32 bands
// with an open painter, packed when they cool as a small palette plus 1, 2,
// 4 or 8 bits a pixel (kept plain only if a band really holds more than 256
// colours); fills go straight into a packed band's indices.
// Bands also keep every image below the 32767-pixel limit of Qt's raster
// engine. The picture is what drawing on one big RGB32 QImage with aliased
// QPainter calls would give, pixel for pixel, with two exceptions that tiles
// never meet: a line cut by the left or right edge near a band border, and
// a line longer than kMaxScratchRows, may differ from it by a pixel there.
#pragma once

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "output/Graphics.h"

namespace zenkora {

class SheetBitmap : public TCanvas {
 public:
  static constexpr int kBandRows = 256;
  static constexpr int kHotBands = 4;
  // Longest stretch of rows that a line across band borders is drawn on in
  // one piece (see LineTo).
  static constexpr int kMaxScratchRows = 8 * kBandRows;
  // Most fills a band keeps as a list before it holds its pixels instead:
  // well above the lines of the tiles that fit on a band.
  static constexpr std::size_t kMaxFills = 1024;

  // A new bitmap is white and holds no pixels yet. Throws Exception for a
  // size that cannot be held (a side below 1, a width above 32767).
  SheetBitmap(int width, int height);
  ~SheetBitmap() override;
  SheetBitmap(const SheetBitmap&) = delete;
  SheetBitmap& operator=(const SheetBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetBrushColor(TColor color) override { brush_ = color; }
  void SetPenColor(TColor color) override { penColor_ = color; }
  void SetPenWidth(int width) override { penWidth_ = width; }
  TColor BrushColor() const { return brush_; }
  TColor PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }

  void FillRect(const TRect& rect) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;

  // REQUIRES: (x, y) lies on the bitmap.
  TColor Pixel(int x, int y) const;
  // Writes row y as 3 bytes (red, green, blue) per pixel for columns 0 to
  // width - 1; columns beyond the bitmap, and rows outside it, are white.
  void ReadRgbRow(int y, int width, std::uint8_t* rgb) const;
  // The part r of the sheet as an RGB32 image of r's size; what lies outside
  // the bitmap is white.
  QImage Copy(const QRect& r) const;

  // How the bands are held, for tests and measurements.
  struct Usage {
    int UniformBands = 0;
    int ListedBands = 0;
    int HotBands = 0;
    int PackedBands = 0;
    int PlainBands = 0;  // cold but too colourful to pack
    std::size_t PixelBytes = 0;
  };
  Usage MemoryUsage() const;

 private:
  struct Band;

  int BandCount() const { return static_cast<int>(bands_.size()); }
  int BandTop(int b) const { return b * kBandRows; }
  int BandHeight(int b) const { return std::min(kBandRows, height_ - BandTop(b)); }
  // Turns band b into a hot image with an open painter, cooling the least
  // recently used hot band if there are too many.
  QPainter& HotBand(int b);
  // The same, with the painter's pen set to the canvas's.
  QPainter& Hot(int b);
  void Cool(int b);
  void DropHot(int b);
  // Paints r, which lies on the bitmap, in one colour: into the band's
  // packed indices where its palette has room, else into its pixels.
  void FillSolid(const QRect& r, std::uint32_t colour);
  // Draws line with Qt on the bands of area, the part of the bitmap its pen
  // can reach.
  void Stroke(const QLine& line, const QRect& area);
  // Adds the fill of columns left..right - 1 of rows top..bottom (the
  // band's own) to a listed band's list; false when the band must hold its
  // pixels for it instead.
  bool List(Band& band, int left, int right, int top, int bottom, std::uint32_t colour);
  // Writes row y's pixels of band b as 0xAARRGGBB values.
  void ReadRow(int b, int y, int x0, int count, std::uint32_t* out) const;

  int width_;
  int height_;
  TColor brush_ = clWhite;
  TColor penColor_ = clBlack;
  int penWidth_ = 1;
  int penX_ = 0;
  int penY_ = 0;
  std::vector<std::unique_ptr<Band>> bands_;
  std::vector<int> hot_;  // most recently used last
  QImage spare_;          // the last cooled band's image, for reuse
};

}  // namespace zenkora
