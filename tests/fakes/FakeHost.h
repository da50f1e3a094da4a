// Recording stand-ins for the window's controls, canvas and printer. Every
// call that draws or prints is written to one shared log, so tests can check
// both exact coordinates and the order of sheet, page break and print calls.
#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "output/Controls.h"
#include "output/HeadlessControls.h"
#include "output/PathStore.h"
#include "output/RunHost.h"
#include "search/Exception.h"
#include "search/MoveLetters.h"

namespace zenkora::fakes {

using CallLog = std::vector<std::string>;

class RecordingCanvas : public TCanvas {
 public:
  RecordingCanvas(CallLog& log, std::string prefix) : log_(log), prefix_(std::move(prefix)) {}
  void SetBrushColor(TColor c) override { Add("Brush " + Hex(c)); }
  void SetPenColor(TColor c) override { Add("Pen " + Hex(c)); }
  void SetPenWidth(int w) override { Add("PenWidth " + std::to_string(w)); }
  void FillRect(const TRect& r) override {
    Add("FillRect " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
        std::to_string(r.Right) + " " + std::to_string(r.Bottom));
  }
  void MoveTo(int x, int y) override { Add("MoveTo " + Point(x, y)); }
  void LineTo(int x, int y) override {
    if (failLineTo) throw Exception("line failed");
    Add("LineTo " + Point(x, y));
  }
  bool failLineTo = false;

 private:
  void Add(const std::string& s) { log_.push_back(prefix_ + s); }
  static std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
  static std::string Hex(TColor c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06x", c);
    return buf;
  }
  CallLog& log_;
  std::string prefix_;
};

class FakeImage : public TImage {
 public:
  explicit FakeImage(CallLog& log) : canvas(log, "sheet ") {}
  int Width() const override { return width; }
  std::int64_t Height() const override { return height; }
  void SetWidth(int w) override { width = w; }
  void SetHeight(std::int64_t h) override { height = h; }
  TCanvas& Canvas() override { return canvas; }
  int width = SheetWidth;
  std::int64_t height = SheetHeight;
  RecordingCanvas canvas;
};

class FakePrinter : public TPrinter {
 public:
  explicit FakePrinter(CallLog& log) : log_(log), canvas(log, "print ") {}
  void SetTitle(const std::string& t) override { log_.push_back("print Title " + t); }
  int LogPixelsX() override {
    if (failHandle) throw Exception("no printer");
    if (outOfMemory) throw std::bad_alloc();
    log_.push_back("print LogPixelsX");
    return dpi;
  }
  void BeginDoc() override { log_.push_back("print BeginDoc"); }
  void NewPage() override {
    if (failNewPage) throw Exception("page failed");
    log_.push_back("print NewPage");
  }
  void EndDoc() override { log_.push_back("print EndDoc"); }
  TCanvas& Canvas() override { return canvas; }
  // A4 at dpi without margins, unless the test sets a page.
  int PageWidth() override { return pageWidth > 0 ? pageWidth : dpi * 210 * 10 / 254; }
  int PageHeight() override { return pageHeight > 0 ? pageHeight : dpi * 297 * 10 / 254; }

  int dpi = 600;
  int pageWidth = 0;
  int pageHeight = 0;
  bool failHandle = false;
  bool outOfMemory = false;
  bool failNewPage = false;

 private:
  CallLog& log_;

 public:
  RecordingCanvas canvas;
};

// What a FakeHost holds, made before the host hands it to ControlsHost.
struct FakeControls : HeadlessControls {
  CallLog log;
  FakeImage image{log};
  FakePrinter printer{log};
};

// A host for a rows x columns run (sides 1..16): the headless controls,
// with a recording sheet and printer.
class FakeHost : public FakeControls, public ControlsHost {
 public:
  FakeHost(int rows = 2, int columns = 2) : ControlsHost(tate, yoko, print, su, image) {
    SetSize(rows, columns);
  }
  void SetSize(int rows, int columns) {
    tate.SetItemIndex(ItemIndexOfSide(rows));
    yoko.SetItemIndex(ItemIndexOfSide(columns));
  }
  TPrinter& Printer() override { return printer; }
  std::int64_t SolutionLimit() const override { return limit; }
  bool KeepAlive(const RunProgress& p) override {
    ++keepAlives;
    return stopWhen && stopWhen(p);
  }
  void TileDrawn(const PathArray& X, const PathArray& Y, int moveCount) override {
    solutions.push_back(MoveLetters(X, Y, moveCount));
    if (keep) keep->Add(X, Y);
  }

  std::vector<std::string> solutions;
  std::function<bool(const RunProgress&)> stopWhen;
  int keepAlives = 0;
  std::int64_t limit = kNoSolutionLimit;
  // Where drawn paths are also kept, when set.
  PathStore* keep = nullptr;
};

}  // namespace zenkora::fakes
