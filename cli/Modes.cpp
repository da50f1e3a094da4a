#include "cli/Modes.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>

#include "count/Residues.h"
#include "output/Commands.h"
#include "output/Ways.h"
#include "search/Exception.h"
#include "search/NumberText.h"

namespace zenkora {

namespace {

// The most pixels per inch a PDF is drawn at.
constexpr int kMaxDpi = 9600;

template <class Number>
bool ParseWholeNumber(const std::string& text, Number& number) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  return ec == std::errc() && ptr == end;
}

// Reads text as a whole number from min to max into target; the error, or
// empty.
template <class Number>
std::string SetNumber(const char* name, const std::string& text, Number min, Number max,
                      Number& target) {
  Number n{};
  if (!ParseWholeNumber(text, n) || n < min || n > max)
    return std::string(name) + " must be a whole number from " + std::to_string(min) + " to " +
           std::to_string(max) + ", not '" + ShownArgument(text) + "'";
  target = n;
  return {};
}

// Set for a flag, and for an option whose value is stored as given.
template <bool CliOptions::*Field, bool Value>
std::string SetFlag(CliOptions& o, const std::string&) {
  o.*Field = Value;
  return {};
}
template <std::string CliOptions::*Field>
std::string SetText(CliOptions& o, const std::string& value) {
  o.*Field = value;
  return {};
}

std::string Counted(const char* name, std::int64_t n) {
  return std::string(name) + ": " + std::to_string(n);
}

// The searches: each lists, draws and prints every path.
std::vector<std::string> SearchSummary(const Option& mode, const CliOptions& o,
                                       std::int64_t drawn, const ModeResult& r, bool failed) {
  std::vector<std::string> lines = {Counted(mode.CountName, drawn)};
  if (!failed && o.Stats)
    lines.push_back(std::string(mode.StepName) + ": " + std::to_string(r.Tally.Steps));
  return lines;
}

std::vector<std::string> SampleSummary(const Option& mode, const CliOptions&, std::int64_t drawn,
                                       const ModeResult& r, bool failed) {
  std::vector<std::string> lines = {Counted(mode.CountName, drawn)};
  if (failed) return lines;
  // A sampler stopped while weighing never learnt the total.
  if (r.Total != 0) lines.push_back("count: " + ToDecimal(r.Total));
  return lines;
}

// A search measures its progress against the grid's paths where they are
// counted in a fraction of a second, as the window does.
PathCount QuickTotal(const CliOptions& o, const std::atomic<bool>& stop) {
  if (std::min(o.Rows, o.Columns) > kQuickCountSide) return 0;
  CountOptions options;
  options.KeepAlive = [&stop](const CountProgress&) { return stop.load(); };
  return CountPaths(o.Rows, o.Columns, options).Paths;
}

// An answer is exact or not told: a stopped or failed run prints nothing.
std::vector<std::string> AnswerSummary(const Option&, const CliOptions&, std::int64_t,
                                       const ModeResult& r, bool failed) {
  if (failed || r.Tally.Stopped) return {};
  return r.Answer;
}

std::vector<std::string> CountSummary(const Option& mode, const CliOptions& o, std::int64_t drawn,
                                      const ModeResult& r, bool failed) {
  std::vector<std::string> lines = AnswerSummary(mode, o, drawn, r, failed);
  if (!lines.empty() && o.Stats) {
    lines.push_back("states: " + std::to_string(r.States));
    lines.push_back("passes: " + std::to_string(r.Passes));
  }
  return lines;
}

ModeResult RunSampleMode(ModeRun& run) {
  const CliOptions& o = run.Options;
  ModeResult result;
  result.Seed = o.SeedGiven ? o.Seed : FreshSeed();
  // Told first, so that a listing cut short (| head) keeps it.
  if (!o.SeedGiven) run.Say("seed: " + std::to_string(result.Seed));
  const WayResult r = kRandomPathsWay.Run(
      {.State = run.State, .Host = run.Host, .Samples = o.Samples, .Seed = result.Seed});
  result.Tally = r.Tally;
  result.Total = r.Total;
  return result;
}

// A count's progress on the line, and Ctrl-C to stop it.
CountOptions CountingFor(ModeRun& run) {
  CountOptions options;
  options.KeepAlive = [&run](const CountProgress& p) {
    run.Progress("cell " + std::to_string(p.Cell) + " of " + std::to_string(p.Cells));
    return run.Stop.load(std::memory_order_relaxed);
  };
  return options;
}

// The count, exact however many digits it has; with --modulus, one job of
// a split count: its residue line.
ModeResult RunCountMode(ModeRun& run) {
  const CliOptions& o = run.Options;
  ModeResult result;
  if (o.ModulusGiven) {
    const ResidueCount r = CountPathsModulo(o.Rows, o.Columns, o.Modulus, CountingFor(run));
    result.Tally.Stopped = r.Stopped;
    result.States = r.MaxStates;
    result.Passes = 1;
    result.Answer = {FormatResidueLine(ResidueLine{o.Rows, o.Columns, Congruence{o.Modulus, r.Residue}, r.Range})};
  } else {
    const ExactCount r = CountPathsExactly(o.Rows, o.Columns, CountingFor(run));
    result.Tally.Stopped = r.Stopped;
    result.States = r.MaxStates;
    result.Passes = r.Passes;
    result.Answer = {"count: " + r.Paths};
  }
  return result;
}

// --moduli: the moduli whose residues fix the count, one a line, from the
// range a pass without residues finds.
ModeResult RunModuliMode(ModeRun& run) {
  const RangeResult r = CountRangeOf(run.Options.Rows, run.Options.Columns, CountingFor(run));
  ModeResult result;
  result.Tally.Stopped = r.Stopped;
  for (const Modulus m : ModuliFor(RangeBits(r.Range))) result.Answer.push_back(ModulusText(m));
  return result;
}

// --combine: the count that the residue lines of a split count's jobs fix.
// Other lines (a job's "states:") are passed over.
ModeResult RunCombineMode(ModeRun& run) {
  std::vector<ResidueLine> lines;
  auto read = [&](std::istream& in, const std::string& name) {
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      if (text.rfind("residue:", 0) != 0) continue;
      const std::optional<ResidueLine> line = ParseResidueLine(text);
      if (!line)
        throw Exception("%1, line %2: not a residue line as --count --modulus writes it", name, number);
      lines.push_back(*line);
    }
    if (in.bad()) throw Exception("cannot read %1: %2", name, std::strerror(errno));
  };
  if (run.Options.Files.empty()) {
    read(std::cin, "standard input");
  } else {
    for (const std::string& file : run.Options.Files) {
      std::ifstream in(file);
      if (!in) throw Exception("cannot read %1: %2", file, std::strerror(errno));
      read(in, file);
    }
  }
  ModeResult result;
  result.Answer = {"count: " + CombineResidueLines(lines)};
  return result;
}

const char* const kStopped = "stopped before the run was complete";

// The search way W, asked for as --search NAME (which Set is handed), with
// o's help.
template <const Way& W>
Option Search(Option o) {
  o.Name = "--search";
  o.Value = W.Name;
  o.Set = [](CliOptions& options, const std::string& name) {
    options.Mode = name;
    return std::string();
  };
  o.Needs = kSearches;
  o.Takes = kListsAndDraws | kSearches;
  o.CountName = "solutions";
  o.StepName = W.StepName;
  o.Called = W.Called;
  o.Doing = W.Doing;
  o.StoppedText = kStopped;
  o.Run = [](ModeRun& r) {
    return ModeResult{W.Run({r.State, r.Host, RecursiveOptions{r.Options.DeadEndTest}}).Tally};
  };
  o.Summary = SearchSummary;
  o.Whole = QuickTotal;
  return o;
}

std::vector<Option> MakeOptions() {
  return {
      Search<kCounterSearchWay>({.Help = "the base-4 counter search (\"４進数\"; the default)"}),
      Search<kRecursiveSearchWay>({.Help = "the depth-first recursive search (\"再帰関数\")"}),
      Search<kFastSearchWay>({.Help = "the recursive search's paths in its order, without\n"
                                      "following a partial path that cannot be completed"}),
      {.Name = "--sample",
       .ValueName = "K",
       .Missing = "a number of paths",
       .Set = [](CliOptions& o, const std::string& k) {
         o.Mode = "sample";
         return SetNumber("--sample", k, 1, kMaxSamples, o.Samples);
       },
       .Help = "K paths (1 to " + std::to_string(kMaxSamples) +
               "), each drawn uniformly at random\nfrom all the grid's paths, as tiles 1..K",
       .Takes = kListsAndDraws,
       // Its steps are its samples, which the progress line counts already.
       .CountName = "samples",
       .Doing = kRandomPathsWay.Doing,
       .StoppedText = kStopped,
       .Run = RunSampleMode,
       .Whole = [](const CliOptions& o, const std::atomic<bool>&) { return PathCount(o.Samples); },
       .Summary = SampleSummary},
      {.Name = "--seed",
       .ValueName = "S",
       .Missing = "a number",
       .Set = [](CliOptions& o, const std::string& seed) {
         o.SeedGiven = true;
         return SetNumber<std::uint64_t>("--seed", seed, 0,
                                         std::numeric_limits<std::uint64_t>::max(), o.Seed);
       },
       .GoesWith = "--sample",
       .Help = "the random generator's seed (0 to 2^64-1); without it a\n"
               "fresh one is chosen and printed first as \"seed: S\""},
      {.Name = "--count",
       .Help = "only the exact number of paths, \"count: N\", however many\n"
               "digits (a frontier program; nothing is listed): any\n"
               "grid up to " + std::to_string(kMaxCountWidth) + " x " + std::to_string(kMaxCountLength) +
               ", 19 x 19 in about a minute",
       .MaxWidth = kMaxCountWidth,
       .MaxLength = kMaxCountLength,
       .Doing = kPathCountWay.Doing,
       .StoppedText = "stopped before the count was complete; nothing is printed",
       .Run = RunCountMode,
       .Summary = CountSummary},
      {.Name = "--modulus",
       .ValueName = "P",
       .Missing = "a number",
       .Set = [](CliOptions& o, const std::string& m) {
         const std::optional<Modulus> parsed = ParseModulus(m);
         if (!parsed)
           return "--modulus must be a whole number from 2 to " + ModulusText(0) + ", not '" +
                  ShownArgument(m) + "'";
         o.Modulus = *parsed;
         o.ModulusGiven = true;
         return std::string();
       },
       .GoesWith = "--count",
       .Help = "with --count: only the count modulo P (2 to 2^64) and a\n"
               "range that holds the count, as a \"residue:\" line; the\n"
               "lines of several moduli give the count (--combine)"},
      {.Name = "--moduli",
       .Help = "the moduli (one a line) whose residues fix the count of\n"
               "ROWS x COLS: one job each when a count is split",
       .MaxWidth = kMaxCountWidth,
       .MaxLength = kMaxCountLength,
       .Doing = "finding the range of the count of the %1 x %2 grid",
       .StoppedText = "stopped before the range of the count was found; nothing is printed",
       .Run = RunModuliMode,
       .Summary = AnswerSummary},
      {.Name = "--combine",
       .Alone = "the files of residue lines",
       .Help = "the exact count from the \"residue:\" lines of such jobs in\n"
               "the files (standard input without them), by the Chinese\n"
               "remainder theorem; an error when they cannot fix it",
       .Files = "[FILE...]",
       .Doing = "combining the residues",
       .Run = RunCombineMode,
       .Summary = AnswerSummary},
      {.Name = "--list",
       .Set = SetFlag<&CliOptions::List, true>,
       .Needs = kListsAndDraws,
       .Help = "print each path's moves as it is found:\nR right, D down, L left, U up"},
      {.Name = "--stats",
       .Set = SetFlag<&CliOptions::Stats, true>,
       .Help = "also print the work done: \"replays: N\" (counter),\n"
               "\"levels: N\" (recursive), \"nodes: N\" (fast), or with\n"
               "--count \"states: N\", its largest frontier layer, and\n"
               "\"passes: N\", the passes over the grid its residues took"},
      {.Name = "--limit",
       .ValueName = "N",
       .Missing = "a number of paths",
       .Set = [](CliOptions& o, const std::string& n) {
         return SetNumber<std::int64_t>("--limit", n, 1, std::numeric_limits<std::int64_t>::max(),
                                        o.Limit);
       },
       .Needs = kSearches,
       .Help = "end the search after N paths (1 to 2^63-1), as a complete\n"
               "run: \"solutions: N\" and exit status 0"},
      {.Name = "--sheet",
       .ValueName = "FILE.png",
       .Missing = "a file name",
       .Set = SetText<&CliOptions::SheetPath>,
       .Needs = kListsAndDraws,
       .NamesFile = true,
       .Help = "write the result sheet as the window shows it after the run"},
      {.Name = "--no-dead-end",
       .Set = SetFlag<&CliOptions::DeadEndTest, false>,
       .Needs = kSearches,
       .Help = "recursive search without its dead-end test (same\n"
               "solutions, more levels); the other searches ignore it"},
      {.Name = "--print",
       .Set = SetFlag<&CliOptions::Print, true>,
       .Needs = kListsAndDraws,
       .Excludes = "--pdf",
       .Help = "also print every tile on the system's default printer,\n"
               "as one job titled \"Vuduz Printing\" (\"印刷する\" ticked)"},
      {.Name = "--pdf",
       .ValueName = "FILE.pdf",
       .Missing = "a file name",
       .Set = SetText<&CliOptions::PdfPath>,
       .Needs = kListsAndDraws,
       .NamesFile = true,
       .Help = "the same print job written to a PDF file instead"},
      {.Name = "--dpi",
       .ValueName = "N",
       .Missing = "a number of pixels per inch",
       .Set = [](CliOptions& o, const std::string& dpi) {
         return SetNumber("--dpi", dpi, 1, kMaxDpi, o.PdfDpi);
       },
       .GoesWith = "--pdf",
       .Help = "the PDF's pixels per inch, 1 to " + std::to_string(kMaxDpi) + " (default " +
               std::to_string(kDefaultPdfDpi) + ")"},
      {.Name = "--help",
       .Set = SetFlag<&CliOptions::Help, true>,
       .Help = "show this text"},
      {.Name = "--version",
       .Set = SetFlag<&CliOptions::Version, true>,
       .Help = "show the version"},
  };
}

}  // namespace

std::string ShownArgument(const std::string& arg) {
  std::string shown;
  for (const char c : arg) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (u < 0x20 || u == 0x7F) {
      static const char hex[] = "0123456789abcdef";
      shown += "\\x";
      shown += hex[u >> 4];
      shown += hex[u & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

const std::vector<Option>& Options() {
  static const std::vector<Option> options = MakeOptions();
  return options;
}

const Option& ModeNamed(const std::string& name) {
  const Option* first = nullptr;
  for (const Option& o : Options()) {
    if (!o.IsMode()) continue;
    if (o.ModeName() == name) return o;
    if (!first) first = &o;
  }
  return *first;
}

}  // namespace zenkora
