#include "cli/Runner.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Modes.h"
#include "output/HeadlessHost.h"
#include "output/LongRun.h"
#include "output/PrintPages.h"
#include "output/RunPace.h"
#include "output/Sheet.h"
#include "platform/HeadlessImage.h"
#include "platform/OutputFile.h"
#include "platform/QtPrinter.h"
#include "platform/SheetPng.h"
#include "search/Exception.h"
#include "search/MoveLetters.h"
#include "search/NumberText.h"

namespace zenkora {
namespace {

using Clock = std::chrono::steady_clock;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A single line on a terminal, redrawn in place a few times a second.
class ProgressLine {
 public:
  ProgressLine(std::FILE* err, bool enabled)
      : err_(err), enabled_(enabled), start_(Clock::now()), last_(start_) {}

  // Whether the line is shown and a quarter of a second has passed since it
  // was last drawn; if so, now is taken as the moment it is drawn again.
  bool Due() {
    if (!enabled_) return false;
    const Clock::time_point now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(250)) return false;
    last_ = now;
    return true;
  }
  Clock::time_point Start() const { return start_; }
  Clock::time_point Last() const { return last_; }
  double Seconds() const { return std::chrono::duration<double>(last_ - start_).count(); }

  // what is the line without the seconds, which are added, when it is due.
  void Update(const std::string& what) {
    if (Due()) Show(what + Format(", %.1f s", Seconds()));
  }
  void Show(const std::string& line) {
    std::fprintf(err_, "\r\033[K%s", line.c_str());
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

// The progress line of a run that draws its paths: the paths so far, of
// the whole when known with the share and the time left, the work done and
// the seconds; while a sampler weighs the grid, the cell it has reached.
std::string RunLine(const Option& mode, const RunProgress& p, PathCount whole,
                    const RunPace& pace) {
  const std::string seconds = Format(", %.1f s", pace.Seconds());
  if (p.Cells > 0)
    return "weighing cell " + std::to_string(p.Cell) + " of " + std::to_string(p.Cells) + seconds;
  std::string line = std::to_string(p.Solutions);
  if (whole != 0) line += " of " + ToDecimal(whole);
  line += std::string(" ") + mode.CountName;
  const double total = static_cast<double>(whole);
  if (whole != 0) line += Format(" (%.1f%%)", *pace.Percent(total));
  if (mode.StepName) line += ", " + std::to_string(p.Steps) + " " + mode.StepName;
  line += seconds;
  const std::optional<double> left = whole != 0 ? pace.SecondsLeft(total) : std::nullopt;
  if (left) line += ", " + SpanText(*left, {"%1 days", "%1 years", "over %1 years"}) + " left";
  return line;
}

// What a search that will take long says, naming the fast search when it
// is another.
std::string LongNotice(const Option& mode, const CliOptions& o, double seconds, PathCount whole) {
  const Option& fast = ModeNamed("fast");
  if (&mode == &fast) return LongRunText(o.Rows, o.Columns, mode.Called, seconds);
  return LongRunText(o.Rows, o.Columns, mode.Called, seconds,
                     std::string(fast.Name) + " " + fast.Value,
                     static_cast<double>(whole) * kFastSecondsPerPath);
}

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


// A range that reaches past the run's paths.
std::string PastTheLastPath(const char* option, PathCount number, PathCount last) {
  return std::string(option) + " " + ToDecimal(number) + " lies past the last path, " +
         ToDecimal(last);
}

}  // namespace

int RunCli(const CliOptions& o, std::FILE* out, std::FILE* err, const std::atomic<bool>& stop,
           bool showProgress) {
  if (o.Help || o.Version) {
    OutStream text(out);
    text.Write(o.Help ? CliUsage() : CliVersion());
    text.Flush();
    return OutStatus(text, err);
  }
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
  std::unique_ptr<TPrinter> printer;
  if (o.Print) {
    PrintDestination destination;
    destination.Printer = o.Printer;
    printer = MakeSystemPrinter(destination);
  }
  else if (pdf)
    printer = MakePdfPrinter(*pdf, o.PdfDpi);
  if (printer) printer->SetCancelQuery([&stop] { return stop.load(std::memory_order_relaxed); });
  // A range, or numbered pages, are printed from the paths kept during the
  // run, once it has ended; else the print box is ticked for the whole run
  // when a printer is chosen.
  const bool ranged = o.From > 1 || o.To > 0;
  // A search that starts anywhere starts at --from: its first path is path
  // o.From, the others go through the paths before it.
  const bool jumped = (mode.Takes & kStartsAnywhere) && o.From > 1;
  const PathCount skipped = jumped ? o.From - 1 : 0;
  const bool printedAfter = printer && (ranged || o.Numbers);
  HeadlessImage image;
  HeadlessHost host(o.Rows, o.Columns, image);
  if (printer && !printedAfter) host.SetPrinter(printer.get());
  // A run with a last path to write ends there.
  std::int64_t limit = o.Limit > 0 ? o.Limit : kNoSolutionLimit;
  if (o.To > 0)
    limit = static_cast<std::int64_t>(
        std::min<PathCount>(static_cast<PathCount>(limit), o.To - skipped));
  if (limit != kNoSolutionLimit) host.SetSolutionLimit(limit);
  ProgressLine progress(err, showProgress);
  OutStream listing(out);
  // A line on a terminal measures the run against its whole where that can
  // be had at once: no terminal, no need to count. A range is checked
  // against it, and numbered pages name it.
  PathCount whole = 0;
  if ((showProgress || ranged || o.Numbers) && mode.Whole) {
    try {
      whole = mode.Whole(o, stop);
    } catch (...) {
      // The line goes without it; the run itself says what fails.
    }
  }
  // Pages number their paths in 64 bits.
  if (printer && std::max(o.From, o.To) > std::numeric_limits<std::uint64_t>::max()) {
    SayError(err, "--from and --to take path numbers up to " +
                      ToDecimal(std::numeric_limits<std::uint64_t>::max()) +
                      " with --pdf or --print");
    return 2;
  }
  // The number of the run's last path, where the whole is known: a range
  // past it is refused before the run. (A search that starts at --from
  // finds for itself whether there is such a path.)
  const PathCount last =
      o.Limit > 0 && whole != 0 ? std::min<PathCount>(whole, skipped + o.Limit) : whole;
  // The ends of the range that were given.
  std::vector<std::pair<const char*, PathCount>> ends;
  if (o.From > 1) ends.emplace_back("--from", o.From);
  if (o.To > 0) ends.emplace_back("--to", o.To);
  if (last != 0) {
    for (const auto& [name, number] : ends) {
      if (number <= last || (jumped && number == o.From)) continue;
      SayError(err, PastTheLastPath(name, number, last));
      return 2;
    }
  }
  // The line measures the run's own paths: those from --from on, or those
  // its limit lets it find.
  PathCount runWhole = whole > skipped ? whole - skipped : 0;
  if (jumped && o.Limit > 0 && (runWhole == 0 || runWhole > static_cast<PathCount>(o.Limit)))
    runWhole = static_cast<PathCount>(o.Limit);
  // The record lives as long as the program, as the window's does.
  static SearchState state;
  const auto inRange = [&] {
    const PathCount number = static_cast<PathCount>(state.SolutionCount) + skipped;
    return number >= o.From && (o.To == 0 || number <= o.To);
  };
  // The paths of the range, for the sheet and the pages written after the
  // run: numbered from o.From.
  PathStore kept;
  const bool keeping = printedAfter || (ranged && sheet);
  if (keeping) kept.Reset(o.Rows, o.Columns);
  RunPace pace(progress.Start());
  // A search that will take long says so once, above the progress line.
  std::optional<LongRunJudge> judge;
  if (mode.Called && runWhole != 0) judge.emplace(static_cast<double>(runWhole));
  host.OnKeepAlive = [&](const RunProgress& p) {
    if (progress.Due()) {
      pace.Note(progress.Last(), static_cast<std::uint64_t>(p.Solutions));
      if (const std::optional<double> expected = judge ? judge->Long(pace) : std::nullopt) {
        progress.Clear();
        std::fprintf(err, "zenkora-cli: %s\n", LongNotice(mode, o, *expected, runWhole).c_str());
      }
      progress.Show(RunLine(mode, p, runWhole, pace));
    }
    return stop.load(std::memory_order_relaxed) || listing.Failed();
  };
  std::string line;
  if (o.List || keeping) {
    host.OnTileDrawn = [&](const PathArray& X, const PathArray& Y, int moveCount) {
      if (!inRange()) return;
      if (keeping) kept.Add(X, Y);
      if (!o.List) return;
      progress.Clear();
      line.clear();
      AppendMoveLetters(X, Y, moveCount, line);
      line += '\n';
      listing.Write(line);
    };
  }

  ModeRun run{o, state, host, stop, [&](const std::string& what) { progress.Update(what); },
              [&](const std::string& line) {
                progress.Clear();
                listing.Write(line + "\n");
              },
              [&](const std::string& line) {
                progress.Clear();
                SayError(err, line);
              }};
  // A run that fails before it begins finds nothing.
  state.SolutionCount = 0;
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
  // A run that came to its last path before the range did has no such
  // path: it was exhausted, or reached --limit.
  const bool exhausted =
      !result.Tally.Stopped || (o.Limit > 0 && state.SolutionCount >= o.Limit && !stop.load());
  if (exhausted) {
    const PathCount reached = static_cast<PathCount>(state.SolutionCount) + skipped;
    for (const auto& [name, number] : ends) {
      if (number <= reached) continue;
      SayError(err, PastTheLastPath(name, number, reached));
      return 1;
    }
  }

  int status = OutStatus(listing, err);
  // A run that reached its limit is complete; a signal meanwhile still
  // stopped it.
  const bool limited = limit != kNoSolutionLimit && state.SolutionCount >= limit && !stop.load();
  if (status == 0 && result.Tally.Stopped && !limited) {
    std::fprintf(err, "zenkora-cli: %s\n", mode.StoppedText);
    status = 130;
  }
  if (printedAfter && status != 1) {
    // The headers name the number of the run's last path where it is known
    // (the grid's, or --limit's), or that of the last path found when the
    // run went to its end; a run that --to ended knows no more.
    const PathCount reached = static_cast<PathCount>(state.SolutionCount) + skipped;
    const bool toItsEnd = exhausted && !(o.To > 0 && reached >= o.To);
    const auto found = static_cast<std::uint64_t>(last != 0 ? last : toItsEnd ? reached : 0);
    const auto first = static_cast<std::uint64_t>(o.From);
    PrintOptions options;
    options.Style = o.Numbers ? PageStyle::Numbered : PageStyle::Described;
    // A run stopped early still has its pages written whole; a signal
    // while they are written stops them.
    const bool stoppedBefore = stop.load();
    options.Stopped = [&stop, stoppedBefore] {
      return !stoppedBefore && stop.load(std::memory_order_relaxed);
    };
    options.PageDone = [&](std::uint64_t done, std::uint64_t of) {
      progress.Update("page " + std::to_string(done) + " of " + std::to_string(of));
    };
    try {
      const PrintOutcome printed = PrintPages(
          PrintedPaths{kept, first, first, first + kept.Added() - 1, found}, *printer, options);
      progress.Clear();
      if (!printed.Complete) {
        std::fputs(o.Print ? "zenkora-cli: stopped while printing; nothing was sent\n"
                           : "zenkora-cli: stopped while writing the PDF; it was not written\n",
                   err);
        pdf.reset();
        status = 130;
      }
    } catch (...) {
      progress.Clear();
      SayError(err, CurrentError(o.Print ? "printing" : "writing " + o.PdfPath).what());
      pdf.reset();
      status = 1;
    }
  }
  try {
    if (pdf) pdf->Commit();
  } catch (...) {
    SayError(err, CurrentError("writing " + o.PdfPath).what());
    status = 1;
  }
  if (sheet) {
    try {
      // A range's tiles take the sheet's first places.
      HeadlessImage rangeImage;
      if (ranged) {
        HeadlessHost rangeHost(o.Rows, o.Columns, rangeImage);
        DrawKeptPaths(rangeHost, kept);
      }
      WriteSheetPng(ranged ? rangeImage : image, *sheet);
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
