#include "platform/SheetBitmap.h"

#include <QColor>
#include <QLine>
#include <QPen>

#include <algorithm>
#include <string>

#include "platform/QtColor.h"
#include "search/Exception.h"

namespace zenkora {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kWhitePixel = kOpaque | clWhite;
constexpr int kMaxPalette = 256;

int BitsFor(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// Sets the bits-wide indices of pixels first..last - 1 to index. Indices
// never straddle a byte, 8 being a multiple of every width; whole bytes of a
// run are written at once, as tiles' lines are long runs of one colour.
void SetIndices(std::uint8_t* data, int bits, std::size_t first, std::size_t last,
                unsigned index) {
  const unsigned mask = (1u << bits) - 1;
  const std::size_t perByte = 8 / bits;
  auto one = [&](std::size_t i) {
    const std::size_t bit = i * bits;
    const unsigned shift = bit & 7;
    std::uint8_t& byte = data[bit >> 3];
    byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | (index << shift));
  };
  for (; first < last && first % perByte != 0; ++first) one(first);
  if (last - first >= perByte) {
    std::uint8_t full = 0;
    for (std::size_t k = 0; k < perByte; ++k) full |= static_cast<std::uint8_t>(index << (k * bits));
    const std::size_t bytes = (last - first) / perByte;
    std::fill_n(data + first * bits / 8, bytes, full);
    first += bytes * perByte;
  }
  for (; first < last; ++first) one(first);
}

}  // namespace


struct SheetBitmap::Band {
  enum class Kind { Uniform, Listed, Hot, Packed, Plain };
  Kind kind = Kind::Uniform;
  std::uint32_t colour = kWhitePixel;  // Uniform, and Listed under its fills
  // Listed: the fills made on the colour since, all in fillColour; each
  // paints the band's columns left..right - 1 of its rows top..bottom.
  struct Fill {
    std::uint16_t left, right;
    std::uint8_t top, bottom;

    // Takes in f where the two make one rectangle, as the joined lines of
    // a tile do.
    bool Join(const Fill& f) {
      if (f.left == left && f.right == right && f.top <= bottom + 1 && f.bottom + 1 >= top) {
        top = std::min(top, f.top);
        bottom = std::max(bottom, f.bottom);
        return true;
      }
      if (f.top == top && f.bottom == bottom && f.left <= right && f.right >= left) {
        left = std::min(left, f.left);
        right = std::max(right, f.right);
        return true;
      }
      return false;
    }
  };
  std::uint32_t fillColour = 0;
  std::vector<Fill> fills;
  // Hot and Plain. The painter is declared after the image so that it ends
  // before the image goes.
  QImage image;
  std::unique_ptr<QPainter> painter;
  TColor painterPenColour = 0;
  int painterPenWidth = -1;
  // Packed: pixel i of the band (row-major) is palette[index], the index
  // held in `bits` bits at bit i * bits of data, low bits first.
  std::vector<std::uint32_t> palette;
  int bits = 0;
  std::vector<std::uint8_t> data;

  void ReleasePixels() {
    fills.clear();
    fills.shrink_to_fit();
    painter.reset();
    image = QImage();
    palette.clear();
    palette.shrink_to_fit();
    data.clear();
    data.shrink_to_fit();
    bits = 0;
  }
};

SheetBitmap::SheetBitmap(int width, int height) : width_(width), height_(height) {
  if (width < 1 || height < 1 || width > 32767)
    throw Exception("cannot make a bitmap of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
  const int count = (height + kBandRows - 1) / kBandRows;
  bands_.reserve(count);
  for (int b = 0; b < count; ++b) bands_.push_back(std::make_unique<Band>());
}

SheetBitmap::~SheetBitmap() = default;


QPainter& SheetBitmap::HotBand(int b) {
  Band& band = *bands_[b];
  if (band.kind == Band::Kind::Hot) {
    auto it = std::find(hot_.begin(), hot_.end(), b);
    std::rotate(it, it + 1, hot_.end());
    return *band.painter;
  }
  if (static_cast<int>(hot_.size()) >= kHotBands) Cool(hot_.front());

  const int rows = BandHeight(b);
  if (band.kind != Band::Kind::Plain) {
    // Bands come and go as drawing moves down the sheet; reusing the last
    // cooled band's image spares the allocator a megabyte each time.
    QImage image;
    if (spare_.width() == width_ && spare_.height() == rows)
      std::swap(image, spare_);
    else
      image = QImage(width_, rows, QImage::Format_RGB32);
    if (image.isNull())
      throw Exception("cannot make a bitmap band of " + std::to_string(width_) + " x " +
                      std::to_string(rows) + " pixels");
    if (band.kind == Band::Kind::Uniform || band.kind == Band::Kind::Listed) {
      image.fill(band.colour);
      for (const Band::Fill& f : band.fills)
        for (int y = f.top; y <= f.bottom; ++y) {
          auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
          std::fill(line + f.left, line + f.right, band.fillColour);
        }
    } else {
      for (int y = 0; y < rows; ++y)
        ReadRow(b, BandTop(b) + y, 0, width_, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    }
    band.ReleasePixels();
    band.image = std::move(image);
  }
  band.painter = std::make_unique<QPainter>(&band.image);
  band.painter->setRenderHint(QPainter::Antialiasing, false);
  // Drawing uses sheet coordinates; the band sees them shifted by its top.
  band.painter->translate(0, -BandTop(b));
  band.painterPenWidth = -1;
  band.kind = Band::Kind::Hot;
  hot_.push_back(b);
  return *band.painter;
}

namespace {

// The distinct pixel values of n pixels, in order of first appearance; an
// empty result when there are more than kMaxPalette.
std::vector<std::uint32_t> PaletteOf(const std::uint32_t* pixels, std::size_t n) {
  std::vector<std::uint32_t> palette{pixels[0]};
  std::uint32_t last = pixels[0];
  for (std::size_t i = 1; i < n; ++i) {
    if (pixels[i] == last) continue;
    last = pixels[i];
    if (std::find(palette.begin(), palette.end(), last) != palette.end()) continue;
    if (static_cast<int>(palette.size()) == kMaxPalette) return {};
    palette.push_back(last);
  }
  return palette;
}

// Packs n pixels as indexes into palette, `bits` bits each, low bits first.
std::vector<std::uint8_t> PackPixels(const std::uint32_t* pixels, std::size_t n,
                                     const std::vector<std::uint32_t>& palette, int bits) {
  std::vector<std::uint8_t> data((n * bits + 7) / 8);
  std::uint32_t last = palette[0];
  unsigned index = 0;
  for (std::size_t i = 0, bit = 0; i < n; ++i, bit += bits) {
    if (pixels[i] != last) {
      last = pixels[i];
      index = static_cast<unsigned>(std::find(palette.begin(), palette.end(), last) - palette.begin());
    }
    data[bit >> 3] |= static_cast<std::uint8_t>(index << (bit & 7));
  }
  return data;
}

// Most bands hold at most two colours. For those, finds the palette and
// packs the pixels in one pass over them; false, with nothing made, for a
// band of more colours.
bool PackTwoColours(const std::uint32_t* pixels, std::size_t n, std::vector<std::uint32_t>& palette,
                    std::vector<std::uint8_t>& data) {
  const std::uint32_t a = pixels[0];
  std::size_t i = 1;
  while (i < n && pixels[i] == a) ++i;
  if (i == n) {
    palette = {a};
    return true;
  }
  const std::uint32_t b = pixels[i];
  std::vector<std::uint8_t> bits(n / 8 + (n % 8 != 0));
  unsigned other = 0;
  const std::size_t whole = n / 8;
  // No branch on each pixel, which lets the compiler use vector code.
  for (std::size_t k = 0; k < whole; ++k) {
    const std::uint32_t* p = pixels + 8 * k;
    unsigned byte = 0;
    for (int j = 0; j < 8; ++j) {
      byte |= static_cast<unsigned>(p[j] != a) << j;
      other |= static_cast<unsigned>(p[j] != a) & static_cast<unsigned>(p[j] != b);
    }
    bits[k] = static_cast<std::uint8_t>(byte);
  }
  for (std::size_t j = 8 * whole; j < n; ++j) {
    bits[j / 8] |= static_cast<std::uint8_t>((pixels[j] != a) << (j % 8));
    other |= static_cast<unsigned>(pixels[j] != a) & static_cast<unsigned>(pixels[j] != b);
  }
  if (other) return false;
  palette = {a, b};
  data = std::move(bits);
  return true;
}

}  // namespace

void SheetBitmap::Cool(int b) {
  Band& band = *bands_[b];
  hot_.erase(std::find(hot_.begin(), hot_.end(), b));
  band.painter.reset();

  // RGB32 rows of a whole number of 4-byte pixels follow one another with no
  // gap, so the band is one run of pixels.
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(band.image.constBits());
  const std::size_t n = static_cast<std::size_t>(width_) * band.image.height();
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> data;
  if (!PackTwoColours(pixels, n, palette, data)) {
    palette = PaletteOf(pixels, n);
    if (palette.empty()) {
      band.kind = Band::Kind::Plain;
      return;
    }
  }
  if (palette.size() == 1) {
    spare_ = std::move(band.image);
    band.ReleasePixels();
    band.kind = Band::Kind::Uniform;
    band.colour = palette[0];
    return;
  }
  const int bits = BitsFor(palette.size());
  if (data.empty()) data = PackPixels(pixels, n, palette, bits);
  spare_ = std::move(band.image);
  band.ReleasePixels();
  band.kind = Band::Kind::Packed;
  band.palette = std::move(palette);
  band.bits = bits;
  band.data = std::move(data);
}

void SheetBitmap::DropHot(int b) {
  hot_.erase(std::find(hot_.begin(), hot_.end(), b));
  bands_[b]->painter.reset();
}

void SheetBitmap::FillRect(const TRect& rect) {
  const int left = std::max(rect.Left, 0);
  const int right = std::min(rect.Right, width_);
  const int top = std::max(rect.Top, 0);
  const int bottom = std::min(rect.Bottom, height_);
  if (left >= right || top >= bottom) return;
  FillSolid(QRect(left, top, right - left, bottom - top), kOpaque | (brush_ & 0xFFFFFF));
}

void SheetBitmap::FillSolid(const QRect& r, std::uint32_t colour) {
  for (int b = r.top() / kBandRows; b <= r.bottom() / kBandRows; ++b) {
    Band& band = *bands_[b];
    const int bandTop = BandTop(b);
    const int bandBottom = bandTop + BandHeight(b);
    if (r.left() == 0 && r.right() == width_ - 1 && r.top() <= bandTop &&
        r.bottom() >= bandBottom - 1) {
      if (band.kind == Band::Kind::Hot) {
        DropHot(b);
        spare_ = std::move(band.image);
      }
      band.ReleasePixels();
      band.kind = Band::Kind::Uniform;
      band.colour = colour;
      continue;
    }
    const int y0 = std::max(r.top(), bandTop);
    const int y1 = std::min(r.bottom() + 1, bandBottom);

    if (band.kind == Band::Kind::Uniform && band.colour == colour) continue;
    if (band.kind == Band::Kind::Uniform || band.kind == Band::Kind::Listed) {
      if (band.kind == Band::Kind::Uniform) {
        band.kind = Band::Kind::Listed;
        band.fillColour = colour;
      }
      if (List(band, r.left(), r.right() + 1, y0 - bandTop, y1 - 1 - bandTop, colour)) continue;
      HotBand(b);  // another colour, or drawn on too often: it holds its pixels
    }
    if (band.kind == Band::Kind::Packed) {
      auto it = std::find(band.palette.begin(), band.palette.end(), colour);
      if (it == band.palette.end() && band.palette.size() < (1u << band.bits)) {
        band.palette.push_back(colour);
        it = band.palette.end() - 1;
      }
      if (it != band.palette.end()) {
        // Indices never straddle a byte: 8 is a multiple of every width.
        const int bits = band.bits;
        const unsigned index = static_cast<unsigned>(it - band.palette.begin());
        for (int y = y0; y < y1; ++y) {
          const std::size_t first = static_cast<std::size_t>(y - bandTop) * width_ + r.left();
          SetIndices(band.data.data(), bits, first, first + r.width(), index);
        }
        continue;
      }
      HotBand(b);  // a colour too many for its bits: unpack it
    }
    // Hot or plain: the pixels are there to write. A painter open on the
    // image draws straight into the same memory, so nothing goes stale.
    for (int y = y0; y < y1; ++y) {
      auto* line = reinterpret_cast<std::uint32_t*>(band.image.scanLine(y - bandTop));
      std::fill(line + r.left(), line + r.right() + 1, colour);
    }
  }
}

bool SheetBitmap::List(Band& band, int left, int right, int top, int bottom, std::uint32_t colour) {
  // A few hundred fills, all the lines of the tiles on a band, take far
  // less memory and time than its pixels would.
  if (colour != band.fillColour || band.fills.size() >= kMaxFills) return false;
  const Band::Fill fill{static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(right),
                        static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(bottom)};
  if (band.fills.empty() || !band.fills.back().Join(fill)) band.fills.push_back(fill);
  return true;
}

void SheetBitmap::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void SheetBitmap::LineTo(int x, int y) {
  const QLine line(penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
  const int left = std::min(line.x1(), line.x2());
  const int right = std::max(line.x1(), line.x2());
  const int top = std::min(line.y1(), line.y2());
  const int bottom = std::max(line.y1(), line.y2());

  // A pen w wide reaches at most about w pixels beyond the end points (its
  // square cap, its half width, rounding). A line that cannot reach the
  // bitmap, as every line of the many tiles of a long run that fall below
  // the sheet, costs these few comparisons.
  const int reach = std::max(penWidth_, 1) + 2;
  if (right + reach < 0 || left - reach >= width_ || bottom + reach < 0 || top - reach >= height_)
    return;

  // Qt strokes a level or upright line of an even pen width w as exactly
  // the rectangle reaching w / 2 beyond the end points on every side (a
  // lone point included), so such lines, every line of a tile, are filled
  // as that rectangle wherever it lies wholly on the bitmap.
  if (penWidth_ >= 2 && penWidth_ % 2 == 0 && (left == right || top == bottom)) {
    const int half = penWidth_ / 2;
    if (left - half >= 0 && top - half >= 0 && right + half <= width_ && bottom + half <= height_) {
      const std::uint32_t colour = kOpaque | (penColor_ & 0xFFFFFF);
      // A tile's line lies on one band as a rule, and one drawn there
      // before: it goes straight to the band's list.
      const int b = (top - half) / kBandRows;
      Band& band = *bands_[b];
      if (band.kind == Band::Kind::Listed && (bottom + half - 1) / kBandRows == b &&
          List(band, left - half, right + half, top - half - BandTop(b), bottom + half - 1 - BandTop(b),
               colour))
        return;
      FillSolid(QRect(QPoint(left - half, top - half), QPoint(right + half - 1, bottom + half - 1)),
                colour);
      return;
    }
  }

  Stroke(line, QRect(QPoint(left - reach, top - reach), QPoint(right + reach, bottom + reach))
                   .intersected(QRect(0, 0, width_, height_)));
}

void SheetBitmap::Stroke(const QLine& line, const QRect& area) {
  const int first = area.top() / kBandRows;
  const int last = area.bottom() / kBandRows;
  if (first == last) {
    Hot(first).drawLine(line);
    return;
  }
  // Qt's rasterizer cuts a line at the edges of the image it draws on before
  // it rasterizes it, which moves pixels near the cut. So a line across a
  // band border is drawn on a scratch image of the rows it reaches, cut only
  // where the sheet is, then copied into each band. The scratch has the
  // sheet's full width so that x stays as on the sheet: Qt's rounding of
  // edges that fall on half pixels depends on the size of the numbers.
  // A line too long for that is drawn into each band directly, and may then
  // differ from one big image by a pixel near band borders.
  if (area.height() > kMaxScratchRows) {
    for (int b = first; b <= last; ++b) Hot(b).drawLine(line);
    return;
  }
  const QRect rows(0, area.top(), width_, area.height());
  QImage scratch = Copy(rows);
  if (scratch.isNull()) throw Exception("cannot make a scratch image for a line");
  {
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(0, -rows.top());
    painter.setPen(QPen(ToQColor(penColor_), penWidth_));
    painter.drawLine(line);
  }
  for (int b = first; b <= last; ++b) {
    HotBand(b).drawImage(rows.topLeft(), scratch);
  }
}

QPainter& SheetBitmap::Hot(int b) {
  QPainter& painter = HotBand(b);
  Band& band = *bands_[b];
  if (band.painterPenWidth != penWidth_ || band.painterPenColour != penColor_) {
    painter.setPen(QPen(ToQColor(penColor_), penWidth_));
    band.painterPenWidth = penWidth_;
    band.painterPenColour = penColor_;
  }
  return painter;
}

void SheetBitmap::ReadRow(int b, int y, int x0, int count, std::uint32_t* out) const {
  const Band& band = *bands_[b];
  const int row = y - BandTop(b);
  switch (band.kind) {
    case Band::Kind::Uniform:
      std::fill(out, out + count, band.colour);
      return;
    case Band::Kind::Listed:
      std::fill(out, out + count, band.colour);
      for (const Band::Fill& f : band.fills) {
        if (row < f.top || row > f.bottom) continue;
        const int left = std::max<int>(f.left, x0);
        const int right = std::min<int>(f.right, x0 + count);
        if (left < right) std::fill(out + (left - x0), out + (right - x0), band.fillColour);
      }
      return;
    case Band::Kind::Hot:
    case Band::Kind::Plain: {
      const auto* line = reinterpret_cast<const std::uint32_t*>(band.image.constScanLine(row));
      std::copy(line + x0, line + x0 + count, out);
      return;
    }
    case Band::Kind::Packed: {
      const int bits = band.bits;
      const unsigned mask = (1u << bits) - 1;
      std::size_t bit = (static_cast<std::size_t>(row) * width_ + x0) * bits;
      for (int i = 0; i < count; ++i, bit += bits)
        out[i] = band.palette[(band.data[bit >> 3] >> (bit & 7)) & mask];
      return;
    }
  }
}

TColor SheetBitmap::Pixel(int x, int y) const {
  std::uint32_t pixel;
  ReadRow(y / kBandRows, y, x, 1, &pixel);
  return pixel & 0xFFFFFF;
}

void SheetBitmap::ReadRgbRow(int y, int width, std::uint8_t* rgb) const {
  const int inside = (y >= 0 && y < height_) ? std::min(width, width_) : 0;
  if (inside > 0) {
    std::vector<std::uint32_t> row(inside);
    ReadRow(y / kBandRows, y, 0, inside, row.data());
    for (int x = 0; x < inside; ++x) {
      rgb[3 * x] = static_cast<std::uint8_t>(row[x] >> 16);
      rgb[3 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
      rgb[3 * x + 2] = static_cast<std::uint8_t>(row[x]);
    }
  }
  if (width > inside) std::fill(rgb + 3 * inside, rgb + 3 * width, std::uint8_t{0xFF});
}

QImage SheetBitmap::Copy(const QRect& r) const {
  QImage out(r.size(), QImage::Format_RGB32);
  if (out.isNull()) return out;
  out.fill(kWhitePixel);
  const QRect inside = r.intersected(QRect(0, 0, width_, height_));
  if (inside.isEmpty()) return out;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(y - r.top()));
    ReadRow(y / kBandRows, y, inside.left(), inside.width(), line + (inside.left() - r.left()));
  }
  return out;
}

SheetBitmap::Usage SheetBitmap::MemoryUsage() const {
  Usage u;
  for (const auto& band : bands_) {
    switch (band->kind) {
      case Band::Kind::Uniform:
        ++u.UniformBands;
        break;
      case Band::Kind::Listed:
        ++u.ListedBands;
        u.PixelBytes += band->fills.capacity() * sizeof(Band::Fill);
        break;
      case Band::Kind::Hot:
        ++u.HotBands;
        u.PixelBytes += band->image.sizeInBytes();
        break;
      case Band::Kind::Plain:
        ++u.PlainBands;
        u.PixelBytes += band->image.sizeInBytes();
        break;
      case Band::Kind::Packed:
        ++u.PackedBands;
        u.PixelBytes += band->data.capacity() + band->palette.capacity() * 4;
        break;
    }
  }
  return u;
}

}  // namespace zenkora
