#include "cli/Runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>

#include <random>

#include "cli/Modes.h"
#include "count/FrontierCount.h"
#include "output/Commands.h"
#include "platform/HeadlessHost.h"
#include "platform/OutputFile.h"
#include "platform/QtPrinter.h"
#include "platform/SheetPng.h"
#include "search/Exception.h"
#include "search/MoveLetters.h"

namespace zenkora {
namespace {

using Clock = std::chrono::steady_clock;

// A single line on a terminal, redrawn in place a few times a second.
class ProgressLine {
 public:
  ProgressLine(std::FILE* err, bool enabled)
      : err_(err), enabled_(enabled), start_(Clock::now()), last_(start_) {}

  // what is the line without the seconds, which are added.
  void Update(const std::string& what) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(err_, "\r\033[K%s, %.1f s", what.c_str(), seconds);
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

// The end of a run's standard output: 0, or the status that its failure
// gives.
int OutStatus(const OutStream& out, std::FILE* err) {
  if (!out.Failed()) return 0;
  // A reader that went away (| head) has all it wanted: quiet, as Unix
  // tools end on SIGPIPE.
  if (out.Error() == EPIPE) return 128 + SIGPIPE;
  std::fprintf(err, "zenkora-cli: cannot write to standard output: %s\n",
               std::strerror(out.Error()));
  return 1;
}

// --count: the number alone, from the frontier program. A stopped count is
// no count, so nothing is printed then.
int RunCount(const CliOptions& o, std::FILE* out, std::FILE* err,
             const std::atomic<bool>& stop, bool showProgress) {
  ProgressLine progress(err, showProgress);
  CountOptions options;
  options.KeepAlive = [&](const CountProgress& p) {
    progress.Update("cell " + std::to_string(p.Cell) + " of " + std::to_string(p.Cells));
    return stop.load(std::memory_order_relaxed);
  };
  CountResult result;
  try {
    result = CountPaths(o.Rows, o.Columns, options);
  } catch (const std::exception& e) {
    progress.Clear();
    std::fprintf(err, "zenkora-cli: %s\n", e.what());
    return 1;
  }
  progress.Clear();
  if (result.Stopped) {
    std::fputs("zenkora-cli: stopped before the count was complete; no count is printed\n", err);
    return 130;
  }
  OutStream listing(out);
  listing.Write("count: " + ToDecimal(result.Paths) + "\n");
  if (o.Stats) listing.Write("states: " + std::to_string(result.MaxStates) + "\n");
  listing.Flush();
  return OutStatus(listing, err);
}

}  // namespace

int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err,
           const std::atomic<bool>& stop, bool showProgress) {
  const Mode& mode = ModeOf(options.Mode);
  if (!mode.Run) return RunCount(options, out, err, stop, showProgress);
  CliOptions o = options;
  if (o.Mode == ModeKind::Sample && !o.SeedGiven) {
    std::random_device fresh;
    o.Seed = (static_cast<std::uint64_t>(fresh()) << 32) ^ fresh();
  }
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
  ProgressLine progress(err, showProgress);
  OutStream listing(out);
  host.OnKeepAlive = [&](const RunProgress& p) {
    std::string line = std::to_string(p.Solutions) + " " + mode.CountName;
    if (mode.StepName) line += ", " + std::to_string(p.Steps) + " " + mode.StepName;
    progress.Update(line);
    return stop.load(std::memory_order_relaxed) || listing.Failed();
  };
  std::string line;
  if (o.List) {
    host.OnTileDrawn = [&](const PathArray& X, const PathArray& Y, int moveCount) {
      progress.Clear();
      line.clear();
      AppendMoveLetters(X, Y, moveCount, line);
      line += '\n';
      listing.Write(line);
    };
  }

  // The record lives as long as the program, as the window's does.
  static SearchState state;
  const std::string found = std::string(mode.CountName) + ": ";
  ModeResult result;
  try {
    result = mode.Run(state, host, o);
  } catch (const Exception& e) {
    // The count so far is still told; the files keep what was at their paths.
    progress.Clear();
    listing.Write(found + std::to_string(state.SolutionCount) + "\n");
    listing.Flush();
    std::fprintf(err, "zenkora-cli: %s\n", e.what());
    return stop.load() ? 130 : 1;
  }
  const RunTally& tally = result.Tally;
  progress.Clear();

  listing.Write(found + std::to_string(state.SolutionCount) + "\n");
  if (o.Mode == ModeKind::Sample) {
    // A sampler stopped while weighing never learnt the total.
    if (result.Total != 0) listing.Write("count: " + ToDecimal(result.Total) + "\n");
    if (!o.SeedGiven) listing.Write("seed: " + std::to_string(o.Seed) + "\n");
  }
  if (o.Stats && mode.StepName)
    listing.Write(std::string(mode.StepName) + ": " + std::to_string(tally.Steps) + "\n");
  listing.Flush();

  int status = OutStatus(listing, err);
  if (status == 0 && tally.Stopped) {
    std::fputs("zenkora-cli: stopped before the run was complete\n", err);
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
