/*
 * Backs the canvas's text calls with a shared failure, for surfaces that draw no words.
 */
#include "output/Graphics.h"

#include <cassert>
#include <stdexcept>

namespace zenkora {
namespace {

[[noreturn]] void NoText() {
  // Stops debug builds; under NDEBUG the throw below still fails the call.
  assert(!"text asked of a canvas that draws none");
  throw std::logic_error("text asked of a canvas that draws none");
}

}  // namespace

void TCanvas::SetFontHeight(int) { NoText(); }
int TCanvas::TextWidth(const std::string&) { NoText(); }
void TCanvas::TextOut(int, int, const std::string&) { NoText(); }

}  // namespace zenkora
