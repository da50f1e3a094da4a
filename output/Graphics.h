// Drawing services that the sheet and the print job rely on: colours,
// rectangles and a canvas with a brush and a pen. Abstract so that the real
// surfaces (the sheet's bitmap, a printer page) and the recording fakes of
// the tests can stand behind the same calls.
#pragma once

#include <cstdint>
#include <string>

namespace zenkora {

// 0x00RRGGBB.
using TColor = std::uint32_t;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBlue = 0x0000FF;
constexpr TColor clBlack = 0x000000;

constexpr int RedOf(TColor c) { return (c >> 16) & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return c & 0xFF; }

// Left and top are inside, right and bottom are not.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TRect&) const = default;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  virtual void SetBrushColor(TColor color) = 0;
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenWidth(int width) = 0;

  // Fills the rectangle with the brush colour.
  virtual void FillRect(const TRect& rect) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // Draws with the pen from the current position to (x, y), which becomes
  // the current position.
  virtual void LineTo(int x, int y) = 0;

  // Text, for the pages that carry words (UTF-8). The sheet never shows
  // any, so a surface may leave these out: asking one that does is a bug.
  // The font's height in the canvas's pixels, ascent and descent together.
  virtual void SetFontHeight(int height);
  // How wide text is drawn in the current font.
  virtual int TextWidth(const std::string& text);
  // Draws text in the pen's colour, the top-left corner of its line at
  // (x, y).
  virtual void TextOut(int x, int y, const std::string& text);
};

}  // namespace zenkora
