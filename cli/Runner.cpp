#include "cli/Runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include "search/Exception.h"
#include "platform/HeadlessHost.h"
#include "platform/OutputFile.h"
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

  // Leaves the line empty, so that other output starts at its beginning.
  void Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
    shown_ = false;
  }

 private:
  std::FILE* err_;
  bool enabled_;
  const char* stepName_;
  Clock::time_point start_;
  Clock::time_point last_;
  bool shown_ = false;
};

// Standard output, whose first failed write is remembered: the run then
// stops, and nothing more is written.
class OutStream {
 public:
  explicit OutStream(std::FILE* out) : out_(out) {}

  void Write(const std::string& text) {
    if (error_) return;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) Fail();
  }
  void Flush() {
    if (!error_ && std::fflush(out_) != 0) Fail();
  }
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }

 private:
  void Fail() { error_ = errno ? errno : EIO; }

  std::FILE* out_;
  int error_ = 0;
};

}  // namespace

int RunCli(const CliOptions& o, std::FILE* out, std::FILE* err,
           const std::atomic<bool>& stop, bool showProgress) {
  const bool counter = o.Search == SearchKind::Counter;
  // Every output file is made before the search, so that a bad path fails
  // before hours of work; each replaces its target only once written whole.
  std::unique_ptr<OutputFile> sheet;
  std::unique_ptr<OutputFile> pdf;
  try {
    if (!o.SheetPath.empty()) sheet = std::make_unique<OutputFile>(o.SheetPath);
    if (!o.PdfPath.empty()) pdf = std::make_unique<OutputFile>(o.PdfPath);
  } catch (const Exception& e) {
    std::fprintf(err, "zenkora-cli: %s\n", e.what());
    return 1;
  }
  // The print box is ticked for the whole run when a printer is chosen.
  std::unique_ptr<TPrinter> printer;
  if (o.Print)
    printer = MakeSystemPrinter();
  else if (pdf)
    printer = MakePdfPrinter(*pdf, o.PdfDpi);
  if (printer) printer->SetCancelQuery([&stop] { return stop.load(std::memory_order_relaxed); });
  HeadlessHost host(o.Rows, o.Columns);
  if (printer) host.SetPrinter(printer.get());
  ProgressLine progress(err, showProgress, counter ? "replays" : "levels");
  OutStream listing(out);
  host.OnKeepAlive = [&](const RunProgress& p) {
    progress.Update(p);
    return stop.load(std::memory_order_relaxed) || listing.Failed();
  };
  if (o.List) {
    host.OnTileDrawn = [&](const PathArray& X, const PathArray& Y, int moveCount) {
      progress.Clear();
      listing.Write(MoveLetters(X, Y, moveCount) + '\n');
    };
  }

  // The record lives as long as the program, as the window's does.
  static SearchState state;
  RunTally tally;
  try {
    tally = counter ? RunCounterSearch(state, host)
                    : RunRecursiveSearch(state, host, RecursiveOptions{o.DeadEndTest});
  } catch (const Exception& e) {
    // The count so far is still told; the files keep what was at their paths.
    progress.Clear();
    listing.Write("solutions: " + std::to_string(state.SolutionCount) + "\n");
    listing.Flush();
    std::fprintf(err, "zenkora-cli: %s\n", e.what());
    return stop.load() ? 130 : 1;
  }
  progress.Clear();

  listing.Write("solutions: " + std::to_string(state.SolutionCount) + "\n");
  if (o.Stats)
    listing.Write(std::string(counter ? "replays" : "levels") + ": " +
                  std::to_string(tally.Steps) + "\n");
  listing.Flush();

  int status = 0;
  if (listing.Failed()) {
    // A reader that went away (| head) has all it wanted: quiet, as Unix
    // tools end on SIGPIPE.
    if (listing.Error() == EPIPE) {
      status = 128 + SIGPIPE;
    } else {
      std::fprintf(err, "zenkora-cli: cannot write to standard output: %s\n",
                   std::strerror(listing.Error()));
      status = 1;
    }
  } else if (tally.Stopped) {
    std::fputs("zenkora-cli: stopped before the search was exhausted\n", err);
    status = 130;
  }
  try {
    if (pdf) pdf->Commit();
  } catch (const Exception& e) {
    std::fprintf(err, "zenkora-cli: %s\n", e.what());
    status = 1;
  }
  if (sheet) {
    try {
      WriteSheetPng(host.Image(), *sheet);
      sheet->Commit();
    } catch (const Exception& e) {
      std::fprintf(err, "zenkora-cli: %s\n", e.what());
      status = 1;
    }
  }
  return status;
}

}  // namespace zenkora
