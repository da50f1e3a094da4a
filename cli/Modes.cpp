#include "cli/Modes.h"

#include <charconv>
#include <limits>

#include "output/Commands.h"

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

std::vector<std::string> SampleSummary(const Option& mode, const CliOptions& o,
                                       std::int64_t drawn, const ModeResult& r, bool failed) {
  std::vector<std::string> lines = {Counted(mode.CountName, drawn)};
  if (failed) return lines;
  // A sampler stopped while weighing never learnt the total.
  if (r.Total != 0) lines.push_back("count: " + ToDecimal(r.Total));
  if (!o.SeedGiven) lines.push_back("seed: " + std::to_string(r.Seed));
  return lines;
}

// A count is exact or not told: a stopped one prints nothing.
std::vector<std::string> CountSummary(const Option&, const CliOptions& o, std::int64_t,
                                      const ModeResult& r, bool failed) {
  if (failed || r.Tally.Stopped) return {};
  std::vector<std::string> lines = {"count: " + ToDecimal(r.Total)};
  if (o.Stats) lines.push_back("states: " + std::to_string(r.States));
  return lines;
}

ModeResult RunSampleMode(ModeRun& run) {
  const CliOptions& o = run.Options;
  ModeResult result;
  result.Seed = o.SeedGiven ? o.Seed : FreshSeed();
  const SampleTally t = RunSample(run.State, run.Host, o.Samples, result.Seed);
  result.Tally = t.Tally;
  result.Total = t.Total;
  return result;
}

ModeResult RunCountMode(ModeRun& run) {
  CountOptions options;
  options.KeepAlive = [&run](const CountProgress& p) {
    run.Progress("cell " + std::to_string(p.Cell) + " of " + std::to_string(p.Cells));
    return run.Stop.load(std::memory_order_relaxed);
  };
  const CountResult counted = CountPaths(run.Options.Rows, run.Options.Columns, options);
  ModeResult result;
  result.Tally.Stopped = counted.Stopped;
  result.Total = counted.Paths;
  result.States = counted.MaxStates;
  return result;
}

std::vector<Option> MakeOptions() {
  const char* const stopped = "stopped before the run was complete";
  // A search is asked for as --search NAME, which Set is handed.
  auto search = [&](Option o) {
    o.Name = "--search";
    o.Set = [](CliOptions& options, const std::string& name) {
      options.Mode = name;
      return std::string();
    };
    o.Needs = kSearches;
    o.Takes = kListsAndDraws | kSearches;
    o.CountName = "solutions";
    o.StoppedText = stopped;
    o.Summary = SearchSummary;
    return o;
  };
  return {
      search({.Value = "counter",
              .Help = "the base-4 counter search (\"４進数\"; the default)",
              .StepName = "replays",
              .Doing = "running the counter search on the %1 x %2 grid",
              .Run = [](ModeRun& r) { return ModeResult{RunCounterSearch(r.State, r.Host)}; }}),
      search({.Value = "recursive",
              .Help = "the depth-first recursive search (\"再帰関数\")",
              .StepName = "levels",
              .Doing = "running the recursive search on the %1 x %2 grid",
              .Run =
                  [](ModeRun& r) {
                    return ModeResult{RunRecursiveSearch(r.State, r.Host,
                                                         RecursiveOptions{r.Options.DeadEndTest})};
                  }}),
      search({.Value = "fast",
              .Help = "the recursive search's paths in its order, without\n"
                      "following a partial path that cannot be completed",
              .StepName = "nodes",
              .Doing = "running the fast search on the %1 x %2 grid",
              .Run = [](ModeRun& r) { return ModeResult{RunFastSearch(r.State, r.Host)}; }}),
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
       .CountName = "samples",
       .Doing = "drawing random paths on the %1 x %2 grid",
       .StoppedText = stopped,
       .Run = RunSampleMode,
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
               "fresh one is chosen and printed as \"seed: S\""},
      {.Name = "--count",
       .Set = [](CliOptions& o, const std::string&) {
         o.Mode = "count";
         return std::string();
       },
       .Help = "only the exact number of paths, \"count: N\", in seconds\n"
               "for every size (a frontier program; nothing is listed)",
       .Doing = "counting the paths of the %1 x %2 grid",
       .StoppedText = "stopped before the count was complete; no count is printed",
       .Run = RunCountMode,
       .Summary = CountSummary},
      {.Name = "--list",
       .Set = SetFlag<&CliOptions::List, true>,
       .Needs = kListsAndDraws,
       .Help = "print each path's moves as it is found:\nR right, D down, L left, U up"},
      {.Name = "--stats",
       .Set = SetFlag<&CliOptions::Stats, true>,
       .Help = "also print the work done: \"replays: N\" (counter),\n"
               "\"levels: N\" (recursive), \"nodes: N\" (fast), or with\n"
               "--count \"states: N\", the most frontier states held at once"},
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
