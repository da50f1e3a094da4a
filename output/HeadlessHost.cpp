#include "output/HeadlessHost.h"

#include "search/Exception.h"

namespace zenkora {
namespace {

class NoPrinter : public TPrinter {
 public:
  void SetTitle(const std::string&) override {}
  int LogPixelsX() override { Fail(); }
  void BeginDoc() override { Fail(); }
  void NewPage() override { Fail(); }
  void EndDoc() override { Fail(); }
  TCanvas& Canvas() override { Fail(); }
  int PageWidth() override { Fail(); }
  int PageHeight() override { Fail(); }

 private:
  [[noreturn]] static void Fail() { throw Exception("No printer was given."); }
};

}  // namespace

// HeadlessControls is the first base, so the boxes exist before ControlsHost receives them.
HeadlessHost::HeadlessHost(int rows, int columns, TImage& image)
    : ControlsHost(tate, yoko, print, su, image), noPrinter_(new NoPrinter) {
  tate.SetItemIndex(ItemIndexOfSide(rows));
  yoko.SetItemIndex(ItemIndexOfSide(columns));
}

HeadlessHost::~HeadlessHost() = default;

// Keeps the print box and the pointer in step; the printer stays the caller's.
void HeadlessHost::SetPrinter(TPrinter* printer) {
  printer_ = printer;
  print.SetChecked(printer != nullptr);
}

TPrinter& HeadlessHost::Printer() { return printer_ ? *printer_ : *noPrinter_; }

}  // namespace zenkora
