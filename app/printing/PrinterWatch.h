// The printer as a run in the window prints on it: every call passed on to
// the program's printer, noting whether one of them failed with the
// printer's own error, so that a run that ends on an error can tell a
// printing error from any other (running out of memory while printing is
// not the printer's fault).
#pragma once

#include <functional>

#include "output/Controls.h"
#include "search/Exception.h"

namespace zenkora {

class PrinterWatch : public TPrinter, private TCanvas {
 public:
  // printer gives the program's printer, asked for on first use only: a run
  // that does not print never makes one.
  explicit PrinterWatch(std::function<TPrinter&()> printer) : printer_(std::move(printer)) {}

  // One of the printer's operations threw the program's error.
  bool Failed() const { return failed_; }

  void SetTitle(const std::string& title) override {
    Watch([&](TPrinter& p) { p.SetTitle(title); });
  }
  int LogPixelsX() override {
    int dpi = 0;
    Watch([&](TPrinter& p) { dpi = p.LogPixelsX(); });
    return dpi;
  }
  void BeginDoc() override { Watch([](TPrinter& p) { p.BeginDoc(); }); }
  void NewPage() override { Watch([](TPrinter& p) { p.NewPage(); }); }
  void EndDoc() override { Watch([](TPrinter& p) { p.EndDoc(); }); }
  TCanvas& Canvas() override { return *this; }
  int PageWidth() override {
    int width = 0;
    Watch([&](TPrinter& p) { width = p.PageWidth(); });
    return width;
  }
  int PageHeight() override {
    int height = 0;
    Watch([&](TPrinter& p) { height = p.PageHeight(); });
    return height;
  }
  void SetCancelQuery(std::function<bool()> query) override {
    Watch([&](TPrinter& p) { p.SetCancelQuery(std::move(query)); });
  }

 private:
  // The page's canvas, watched as well.
  void SetBrushColor(TColor c) override { Watch([&](TPrinter& p) { p.Canvas().SetBrushColor(c); }); }
  void SetPenColor(TColor c) override { Watch([&](TPrinter& p) { p.Canvas().SetPenColor(c); }); }
  void SetPenWidth(int w) override { Watch([&](TPrinter& p) { p.Canvas().SetPenWidth(w); }); }
  void FillRect(const TRect& r) override { Watch([&](TPrinter& p) { p.Canvas().FillRect(r); }); }
  void MoveTo(int x, int y) override { Watch([&](TPrinter& p) { p.Canvas().MoveTo(x, y); }); }
  void LineTo(int x, int y) override { Watch([&](TPrinter& p) { p.Canvas().LineTo(x, y); }); }

  template <class Call>
  void Watch(Call call) {
    try {
      call(printer_());
    } catch (const Exception&) {
      failed_ = true;
      throw;
    }
  }

  std::function<TPrinter&()> printer_;
  bool failed_ = false;
};

}  // namespace zenkora
