#include "cli/Runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cli/Modes.h"
#include "output/HeadlessHost.h"
#include "platform/HeadlessImage.h"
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

// A failure as one line on err: a path with a newline in it stays on it.
void SayError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "zenkora-cli: %s\n", ShownArgument(message).c_str());
}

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


}  // namespace

int RunCli(const CliOptions& o, std::FILE* out, std::FILE* err, const std::atomic<bool>& stop,
           bool showProgress) {
  const Option& mode = ModeNamed(o.Mode);
  // Every output file is made before the run, so that a bad path fails
  // before hours of work; each replaces its target only once written whole.
  std::unique_ptr<OutputFile> sheet;
  std::unique_ptr<OutputFile> pdf;
  try {
    if (!o.SheetPath.empty()) sheet = std::make_unique<OutputFile>(o.SheetPath);
    if (!o.PdfPath.empty()) pdf = std::make_unique<OutputFile>(o.PdfPath);
  } catch (...) {
    SayError(err, CurrentError("making the output files").what());
    return 1;
  }
  // The print box is ticked for the whole run when a printer is chosen.
  std::unique_ptr<TPrinter> printer;
  if (o.Print)
    printer = MakeSystemPrinter();
  else if (pdf)
    printer = MakePdfPrinter(*pdf, o.PdfDpi);
  if (printer) printer->SetCancelQuery([&stop] { return stop.load(std::memory_order_relaxed); });
  HeadlessImage image;
  HeadlessHost host(o.Rows, o.Columns, image);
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
  ModeRun run{o, state, host, stop, [&](const std::string& what) { progress.Update(what); }};
  ModeResult result;
  std::optional<Exception> error;
  try {
    result = mode.Run(run);
  } catch (...) {
    error = CurrentError(FillIn(mode.Doing, o.Rows, o.Columns));
  }
  progress.Clear();
  // The summary is told after an error too; the files then keep what was at
  // their paths.
  for (const std::string& line :
       mode.Summary(mode, o, state.SolutionCount, result, error.has_value()))
    listing.Write(line + "\n");
  listing.Flush();
  if (error) {
    SayError(err, error->what());
    return stop.load() ? 130 : 1;
  }

  int status = OutStatus(listing, err);
  if (status == 0 && result.Tally.Stopped) {
    std::fprintf(err, "zenkora-cli: %s\n", mode.StoppedText);
    status = 130;
  }
  try {
    if (pdf) pdf->Commit();
  } catch (...) {
    SayError(err, CurrentError("writing " + o.PdfPath).what());
    status = 1;
  }
  if (sheet) {
    try {
      WriteSheetPng(image, *sheet);
      sheet->Commit();
    } catch (...) {
      SayError(err, CurrentError("writing " + o.SheetPath).what());
      status = 1;
    }
  }
  // A signal while the files were written: they are whole, and the exit
  // status says the run was stopped, as during the run.
  if (status == 0 && stop.load()) {
    std::fputs("zenkora-cli: stopped after the run was complete; its files were written whole\n",
               err);
    status = 130;
  }
  return status;
}

}  // namespace zenkora
