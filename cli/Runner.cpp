#include "cli/Runner.h"

#include <chrono>
#include <memory>
#include <string>

#include "search/Exception.h"
#include "platform/HeadlessHost.h"
#include "platform/QtPrinter.h"
#include "platform/SheetPng.h"
#include "search/MoveLetters.h"
#include "output/Commands.h"

namespace zenkora {
namespace {

using Clock = std::chrono::steady_clock;

// A single line on a terminal, redrawn in place a few times a second.
class ProgressLine {
 public:
  ProgressLine(std::FILE* err, bool enabled, const char* stepName)
      : err_(err), enabled_(enabled), stepName_(stepName), start_(Clock::now()),
        last_(start_) {}

  void Update(const RunProgress& p) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(err_, "\r\033[K%d solutions, %llu %s, %.1f s", p.Solutions,
                 static_cast<unsigned long long>(p.Steps), stepName_, seconds);
    std::fflush(err_);
    shown_ = true;
  }

  void Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
  }

 private:
  std::FILE* err_;
  bool enabled_;
  const char* stepName_;
  Clock::time_point start_;
  Clock::time_point last_;
  bool shown_ = false;
};

}  // namespace

int RunCli(const CliOptions& o, std::FILE* out, std::FILE* err,
           const std::atomic<bool>& stop, bool showProgress) {
  const bool counter = o.Search == SearchKind::Counter;
  // The print box is ticked for the whole run when a printer is chosen.
  std::unique_ptr<TPrinter> printer;
  if (o.Print)
    printer = MakeSystemPrinter();
  else if (!o.PdfPath.empty())
    printer = MakePdfPrinter(o.PdfPath, o.PdfDpi);
  HeadlessHost host(o.Rows, o.Columns);
  if (printer) host.SetPrinter(printer.get());
  ProgressLine progress(err, showProgress, counter ? "replays" : "levels");
  host.OnKeepAlive = [&](const RunProgress& p) {
    progress.Update(p);
    return stop.load(std::memory_order_relaxed);
  };
  if (o.List) {
    host.OnTileDrawn = [out](const PathArray& X, const PathArray& Y, int moveCount) {
      const std::string moves = MoveLetters(X, Y, moveCount);
      std::fwrite(moves.data(), 1, moves.size(), out);
      std::fputc('\n', out);
    };
  }

  // The record lives as long as the program, as the window's does.
  static SearchState state;
  RunTally tally;
  try {
    tally = counter ? RunCounterSearch(state, host)
                    : RunRecursiveSearch(state, host, RecursiveOptions{o.DeadEndTest});
  } catch (const Exception& e) {
    progress.Clear();
    std::fflush(out);
    std::fprintf(err, "zenkora-cli: %s\n", e.what());
    return 1;
  }
  progress.Clear();

  std::fprintf(out, "solutions: %d\n", state.SolutionCount);
  if (o.Stats)
    std::fprintf(out, "%s: %llu\n", counter ? "replays" : "levels",
                 static_cast<unsigned long long>(tally.Steps));
  std::fflush(out);

  int status = tally.Stopped ? 130 : 0;
  if (tally.Stopped) std::fputs("zenkora-cli: stopped before the search was exhausted\n", err);
  if (!o.SheetPath.empty()) {
    try {
      HeadlessImage& image = host.Image();
      WriteSheetPng(image.Bitmap(), image.Width(), image.Height(), o.SheetPath);
    } catch (const Exception& e) {
      std::fprintf(err, "zenkora-cli: %s\n", e.what());
      status = 1;
    }
  }
  return status;
}

}  // namespace zenkora
