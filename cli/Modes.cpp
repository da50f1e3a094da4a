/*
 * Holds the table of command-line options and the code that runs each way of answering. A row's
 * Set stores its value while the arguments are parsed; for a mode's row, Run then does the work on
 * a ModeRun and returns a ModeResult, and Summary turns that result into the closing lines.
 * Stopping is cooperative: long work asks for the run's stop flag through a keep-alive, and a
 * stopped run comes back marked as such in its tally. The table is built once, and its rows are
 * told apart by address afterwards, so it must stay unchanged.
 */
#include "cli/Modes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>

#include "cli/ResidueLines.h"
#include "count/MemoryBudget.h"
#include "count/PathRank.h"
#include "count/Residues.h"
#include "output/Commands.h"
#include "output/RunPace.h"
#include "output/Ways.h"
#include "search/Exception.h"
#include "search/MoveLetters.h"
#include "search/NumberText.h"

namespace zenkora {

namespace {

// The most pixels per inch a PDF is drawn at.
constexpr int kMaxDpi = 9600;

// Succeeds only when the number reaches the end of the text, so "12a" and an empty text fail, as
// does a value too large for Number. With an unsigned Number a minus sign fails too, instead of
// wrapping round.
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
  // target is written only after every check, so it keeps its default when the text is refused.
  // "9601" for --dpi parses well but fails against the maximum of 9600.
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
  // The field and the value are template arguments, so each flag gets its own function that fits
  // Set without capturing anything. --no-dead-end uses the same one with Value false.
  o.*Field = Value;
  return {};
}
// The text is not looked at here. An empty file name is refused by ParseArguments, through the
// row's NamesFile.
template <std::string CliOptions::*Field>
std::string SetText(CliOptions& o, const std::string& value) {
  o.*Field = value;
  return {};
}

// Reads text as a path's number, a whole number from 1 on, into target;
// the error, or empty. (Every grid has fewer than 2^128 paths.)
std::string SetPathNumber(const char* name, const std::string& text, PathCount& target) {
  // Read digit by digit, since PathCount is wider than the usual integers. Leading zeros are
  // accepted, so "007" is path 7.
  PathCount n = 0;
  bool whole = !text.empty();
  for (const char c : text) {
    const auto digit = static_cast<unsigned>(c - '0');
    // Tests for overflow before multiplying. In a type that ends at 255, n = 25 and digit 5 give
    // (255 - 5) / 10 = 25 and pass, making 255; digit 6 gives 24, and 25 > 24 stops. The test of c
    // comes first, as digit means nothing for other characters.
    if (c < '0' || c > '9' || n > (~PathCount{0} - digit) / 10) {
      whole = false;
      break;
    }
    n = n * 10 + digit;
  }
  // Zero is refused apart from the rest: "0" is made of digits, but paths are numbered from 1.
  if (!whole || n == 0)
    return std::string(name) + " must be a path's number, a whole number from 1 on, not '" + ShownArgument(text) + "'";
  target = n;
  return {};
}

std::string Counted(const char* name, std::int64_t n) {
  return std::string(name) + ": " + std::to_string(n);
}

// The searches: each lists, draws and prints every path.
std::vector<std::string> SearchSummary(const Option& mode, const CliOptions& o,
                                       std::int64_t drawn, const ModeResult& r, bool failed) {
  // The number of paths is told even after a failure, because the paths drawn before it still
  // stand. The steps are left out then, but a run that was merely stopped still reports them.
  std::vector<std::string> lines = {Counted(mode.CountName, drawn)};
  if (!failed && o.Stats)
    lines.push_back(std::string(mode.StepName) + ": " + std::to_string(r.Tally.Steps));
  return lines;
}

// Like SearchSummary, the first line is told after a failure too. The grid's total needs a run
// that did not fail.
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
  // 0 stands for no total, for grids whose narrower side is too wide to count quickly. The longer
  // side does not matter here.
  if (std::min(o.Rows, o.Columns) > kQuickCountSide) return 0;
  CountOptions options;
  // The count can be stopped as well, so that Ctrl-C does not have to wait for it before the
  // search begins.
  options.KeepAlive = [&stop](const CountProgress&) { return stop.load(); };
  return CountPaths(o.Rows, o.Columns, options).Paths;
}

// An answer is exact or not told: a stopped or failed run prints nothing.
std::vector<std::string> AnswerSummary(const Option&, const CliOptions&, std::int64_t,
                                       const ModeResult& r, bool failed) {
  if (failed || r.Tally.Stopped) return {};
  return r.Answer;
}

// Builds on AnswerSummary: no lines from it means that the count failed or was stopped, and then
// the statistics are kept back too, so that nothing printed can be taken for a finished count.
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
  // The seed is told only when it was chosen here. Passing it back with --seed asks for the same
  // generator start, which is what makes an unplanned sample repeatable.
  result.Seed = o.SeedGiven ? o.Seed : FreshSeed();
  // Told first, so that a listing cut short (| head) keeps it.
  if (!o.SeedGiven) run.Say("seed: " + std::to_string(result.Seed));
  const WayResult r = kRandomPathsWay.Run(
      {.State = run.State, .Host = run.Host, .Samples = o.Samples, .Seed = result.Seed});
  result.Tally = r.Tally;
  result.Total = r.Total;
  return result;
}

// A count's progress on the line: the pass, the row, and the time left at
// the pace since the run began; and Ctrl-C to stop it.
CountOptions CountingFor(ModeRun& run) {
  // The keep-alive holds run by reference, so the options returned must not outlive it. The start
  // time is copied into it, which makes the clock run from this call and not from the first
  // report.
  CountOptions options;
  options.CheckpointDir = run.Options.CheckpointDir;
  const auto start = std::chrono::steady_clock::now();
  options.KeepAlive = [&run, start](const CountProgress& p) {
    std::string line = "pass " + std::to_string(p.Pass) + " of " + std::to_string(p.Passes) + ", row " +
                       std::to_string(p.Row) + " of " + std::to_string(p.Rows);
    char share[32];
    // Done is a fraction from 0 to 1, so 0.5 is shown as 50.0%.
    std::snprintf(share, sizeof share, ", %.1f%%", 100 * p.Done);
    line += share;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only work done since this run began sets the pace, as a checkpoint may have brought part of
    // it. Resumed at 0.4 and now at 0.5 after 60 seconds: 60 * 0.5 / 0.1 leaves 300 seconds. The
    // test of Done keeps the divisor above zero, and the first two seconds are too short to judge
    // by.
    if (seconds > 2 && p.Done > p.DoneAtStart)
      line += ", " + SpanText(seconds * (1 - p.Done) / (p.Done - p.DoneAtStart), {"%1 days", "%1 years", "over %1 years"}) +
              " left";
    run.Progress(line);
    // True ends the count. Relaxed order is enough, since only the flag's own value is wanted
    // here.
    return run.Stop.load(std::memory_order_relaxed);
  };
  return options;
}

// How the count was checked, as its second line says it.
std::string CheckLine(const CountCheck& c) {
  // Shared by --count and --combine, so a count joined from separate jobs reports its check in the
  // same words as one made in a single run.
  return "checked: " + std::to_string(c.Moduli) + " moduli; the " + std::to_string(c.CheckBits) +
         " bits of them past the bound 2^" + std::to_string(c.BoundBits) + " leave the count unchanged";
}

// The count, exact however many digits it has; with --modulus, one job of
// a split count: its residue line.
ModeResult RunCountMode(ModeRun& run) {
  const CliOptions& o = run.Options;
  ModeResult result;
  bool resumed = false;
  // Asks ModulusGiven and not whether Modulus is zero, because 0 is a modulus in its own right: it
  // stands for 2^64.
  if (o.ModulusGiven) {
    const ResidueCount r = CountPathsModulo(o.Rows, o.Columns, o.Modulus, CountingFor(run));
    result.Tally.Stopped = r.Stopped;
    result.States = r.MaxStates;
    // One modulus is always a single pass, so the number is set here and not taken from the
    // result.
    result.Passes = 1;
    resumed = r.Resumed;
    // The line carries the grid and the modulus beside the residue, so --combine can work from
    // such lines alone, without ROWS and COLS.
    result.Answer = {FormatResidueLine(ResidueLine{o.Rows, o.Columns, Congruence{o.Modulus, r.Residue}})};
  } else {
    const ExactCount r = CountPathsExactly(o.Rows, o.Columns, CountingFor(run));
    result.Tally.Stopped = r.Stopped;
    result.States = r.MaxStates;
    result.Passes = r.Passes;
    resumed = r.Resumed;
    result.Answer = {"count: " + r.Paths, CheckLine(r.Check)};
  }
  // Told for a stopped count as well: it says where the work was picked up, not that it ended.
  if (resumed) run.Tell("the count went on from its checkpoint in " + o.CheckpointDir);
  return result;
}

// --moduli: the moduli whose residues fix and check the count, one a line
// (the jobs of a split count), and on standard error the plan: the bound,
// what a job takes, and how --count would go here.
ModeResult RunModuliMode(ModeRun& run) {
  const CliOptions& o = run.Options;
  const CountPlan plan = PlanCount(o.Rows, o.Columns);
  ModeResult result;
  // The plan is made in one call without a keep-alive, so a stop that came meanwhile is noticed
  // only afterwards. Returning here keeps the plan and the moduli from being printed.
  if (run.Stop.load()) {
    result.Tally.Stopped = true;
    return result;
  }
  // Only the moduli go into the answer. The sentences about the plan are sent through Tell, so a
  // script can read the answer one modulus a line.
  for (const Modulus m : plan.Moduli) result.Answer.push_back(ModulusText(m));
  const std::string states = GroupDigits(std::to_string(plan.States));
  run.Tell(SizeText(o.Rows, o.Columns) + ": the count is below 2^" + std::to_string(plan.BoundBits) + "; " +
           std::to_string(plan.Moduli.size()) + " moduli fix it with " + std::to_string(kCheckBits) +
           " bits to check it, one job (--count --modulus P) each");
  run.Tell("a job: one pass over layers of up to " + states + " frontier states, about " +
           MemoryText(plan.Bytes(1)) + " (moduli past 2^32: " + MemoryText(plan.Bytes(1, 8)) + ")");
  // No passes means that not even a single residue fits into the memory budget. The other branch
  // relies on this test, since max_element must find an entry to point to.
  if (plan.Passes.empty()) {
    run.Tell("--count here: it needs at least " + MemoryText(plan.Bytes(1)) + ", and " +
             MemoryText(plan.Budget) + " is available");
  } else {
    // Each entry is the number of residues one pass carries, and the largest decides the memory.
    // Passes of 4, 4 and 2 would read "3 passes of up to 4 residues", with the memory for 4.
    const int most = *std::max_element(plan.Passes.begin(), plan.Passes.end());
    run.Tell("--count here: " + std::to_string(plan.Passes.size()) + " pass" +
             (plan.Passes.size() == 1 ? "" : "es") + " of up to " + std::to_string(most) + " residue" +
             (most == 1 ? "" : "s") + ", about " + MemoryText(plan.Bytes(most)) + " (" + MemoryText(plan.Budget) +
             " available)");
  }
  return result;
}

// --combine: the count that the residue lines of a split count's jobs fix.
// Other lines (a job's "states:") are passed over; "-" and no file at all
// are standard input.
ModeResult RunCombineMode(ModeRun& run) {
  // One reader serves all the files and gathers their residues, so the jobs' lines may be spread
  // over the files in any way.
  ResidueReader reader(run.Stop);
  ModeResult result;
  std::vector<std::string> files = run.Options.Files;
  if (files.empty()) files.push_back("-");
  for (const std::string& file : files) {
    bool read = false;
    // Standard input was not opened here, so it is not closed here either.
    if (file == "-") {
      read = reader.Read(STDIN_FILENO, "standard input");
    } else {
      const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) throw Exception("cannot read %1: %2", file, std::strerror(errno));
      // Read may throw, and the descriptor is a plain int that nothing else would close, so it is
      // closed on this way out and again on the normal one.
      try {
        read = reader.Read(fd, file);
      } catch (...) {
        close(fd);
        throw;
      }
      close(fd);
    }
    // A false return means that the reading was stopped. A count from the lines read so far could
    // lack residues, so no answer is given.
    if (!read) {
      result.Tally.Stopped = true;
      return result;
    }
  }
  // The grid's size comes from the residue lines, as this mode takes no ROWS and COLS. Without a
  // line there is no grid to count.
  if (reader.Empty()) throw Exception("There are no residues to combine.");
  const JoinedJobs joined = CountFromResidues(reader.Rows(), reader.Columns(), reader.Residues());
  result.Answer = {"count: " + SizeText(reader.Rows(), reader.Columns()) + " = " + joined.Paths,
                   CheckLine(joined.Check)};
  return result;
}

// --from N and --to M: an end of the range of paths written, from 1.
template <PathCount CliOptions::*End>
Option RangeEnd(const char* name, const char* value, std::string help) {
  Option o;
  o.Name = name;
  o.ValueName = value;
  o.Missing = "a path's number";
  // A lambda without captures cannot use name, so the option's name for the error text is worked
  // out from the template argument End.
  o.Set = [](CliOptions& options, const std::string& n) {
    return SetPathNumber(End == &CliOptions::From ? "--from" : "--to", n, options.*End);
  };
  o.Needs = kListsAndDraws;
  o.GoesWith = "--list or --sheet or --pdf or --print";
  o.Help = std::move(help);
  return o;
}

// Numbering a path shows the cells it weighs, then the moves it has made,
// and Ctrl-C stops it; what it found is the one answer line.
template <class Answer>
ModeResult Numbering(ModeRun& run, Answer answer) {
  // Does what --path and --rank share: progress, stopping and the single answer line. answer gets
  // a ranker that is ready and returns the line, or nothing when it was stopped.
  const CliOptions& o = run.Options;
  bool walking = false;
  CountOptions options;
  // walking is captured by reference, so the change made after the ranker is built shows in later
  // reports. It is declared before the ranker and therefore outlives it.
  options.KeepAlive = [&](const CountProgress& p) {
    run.Progress((walking ? "move " : "weighing cell ") + std::to_string(p.Cell) + " of " + std::to_string(p.Cells));
    return run.Stop.load(std::memory_order_relaxed);
  };
  PathRanker ranker(o.Rows, o.Columns, options);
  // The constructor does the weighing and reports while it runs, so this must come after it; set
  // earlier, the cells would be shown as moves.
  walking = true;
  ModeResult result;
  std::optional<std::string> line;
  // A ranker stopped while weighing is not asked at all. line then stays empty, just as when
  // answer gives up, and both are reported as stopped.
  if (!ranker.Stopped()) line = answer(ranker);
  result.Tally.Stopped = !line;
  if (line) result.Answer = {*line};
  return result;
}

// --path N: path N's moves.
ModeResult RunPathMode(ModeRun& run) {
  return Numbering(run, [&](PathRanker& ranker) -> std::optional<std::string> {
    PathArray X{}, Y{};
    // A false return is passed on as no line, which Numbering takes for a stop. X and Y are read
    // only after success.
    if (!ranker.Unrank(run.Options.PathNumber, X, Y)) return std::nullopt;
    return MoveLetters(X, Y, MoveCountOf(run.Options.Rows, run.Options.Columns));
  });
}

// --rank MOVES: the path's number.
ModeResult RunRankMode(ModeRun& run) {
  return Numbering(run, [&](PathRanker& ranker) -> std::optional<std::string> {
    // The moves are held against the grid here and not when the option is parsed, as ROWS and COLS
    // may come after --rank on the command line.
    const std::optional<PathCount> n = ranker.Rank(run.Options.RankMoves);
    if (!n) return std::nullopt;
    return ToDecimal(*n);
  });
}

// Shared by the searches and --sample, whose paths found before the stop are still counted.
const char* const kStopped = "stopped before the run was complete";

// The search way W, asked for as --search NAME (which Set is handed), with
// o's help.
template <const Way& W>
Option Search(Option o) {
  // Because the way is a template argument, the lambdas below can use W without capturing it, and
  // each search gets functions of its own. o arrives with its help already filled in.
  o.Name = "--search";
  // A row with a Value is one choice of a shared option, so ParseArguments picks this row when the
  // word after --search equals the name.
  o.Value = W.Name;
  o.Set = [](CliOptions& options, const std::string& name) {
    options.Mode = name;
    return std::string();
  };
  o.Needs = kSearches;
  // Added with |= so that what the caller set stays: the fast search comes with kStartsAnywhere.
  o.Takes |= kListsAndDraws | kSearches;
  o.CountName = "solutions";
  o.StepName = W.StepName;
  o.Called = W.Called;
  o.Doing = W.Doing;
  o.StoppedText = kStopped;
  // Only the tally is kept from the way's result. The dead-end setting is handed to every search,
  // also to those that ignore it.
  o.Run = [](ModeRun& r) {
    return ModeResult{W.Run({.State = r.State,
                             .Host = r.Host,
                             .Recursive = RecursiveOptions{r.Options.DeadEndTest},
                             .From = r.Options.From})
                          .Tally};
  };
  o.Summary = SearchSummary;
  o.Whole = QuickTotal;
  return o;
}

// The order of the rows matters: the help lists them this way, and ModeNamed falls back to the
// first mode, which is the counter search. Rows that share a name must also agree on taking a
// value.
std::vector<Option> MakeOptions() {
  return {
      Search<kCounterSearchWay>({.Help = "the base-4 counter search (\"４進数\"; the default)"}),
      Search<kRecursiveSearchWay>({.Help = "the depth-first recursive search (\"再帰関数\")"}),
      Search<kFastSearchWay>({.Help = "the recursive search's paths in its order, without\n"
                                      "following a partial path that cannot be completed",
                              .Takes = kStartsAnywhere}),
      {.Name = "--sample",
       .ValueName = "K",
       .Missing = "a number of paths",
       .Set = [](CliOptions& o, const std::string& k) {
         // The mode is set before the number is checked. That does no harm, since an error from
         // Set ends the parse.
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
         // Remembered apart from the number, because 0 is a valid seed and could not stand for
         // "none given".
         o.SeedGiven = true;
         // The type is spelled out because the literal 0 is an int, and the template could not
         // settle on one Number from arguments of different types.
         return SetNumber<std::uint64_t>("--seed", seed, 0,
                                         std::numeric_limits<std::uint64_t>::max(), o.Seed);
       },
       .GoesWith = "--sample",
       .Help = "the random generator's seed (0 to 2^64-1); without it a\n"
               "fresh one is chosen and printed first as \"seed: S\""},
      {.Name = "--count",
       .Help = "only the exact number of paths, \"count: N\", however many\n"
               "digits, and how it was checked (a frontier program;\n"
               "nothing is listed): any grid up to " + std::to_string(kMaxCountWidth) + " x " +
               std::to_string(kMaxCountLength) + ", 19 x 19 in\nabout a minute",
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
         // The upper end is written with ModulusText(0), since 0 is how 2^64 is held in 64 bits.
         if (!parsed)
           return "--modulus must be a whole number from 2 to " + ModulusText(0) + ", not '" +
                  ShownArgument(m) + "'";
         o.Modulus = *parsed;
         o.ModulusGiven = true;
         // Spelled as a string, and not as {}, because every return of a lambda without a declared
         // result type must have the same type.
         return std::string();
       },
       .GoesWith = "--count",
       .Help = "with --count: only the count modulo P (2 to 2^64), as a\n"
               "\"residue:\" line; the lines of the moduli --moduli lists\n"
               "give the count (--combine)"},
      {.Name = "--checkpoint",
       .ValueName = "DIR",
       .Missing = "a folder",
       .Set = SetText<&CliOptions::CheckpointDir>,
       .GoesWith = "--count",
       .Help = "with --count: keep a checkpoint in the folder DIR now and\n"
               "then, and go on from the one there when run again with the\n"
               "same grid (and modulus) after a stop, a kill or a reboot"},
      {.Name = "--moduli",
       .Help = "the moduli (one a line) whose residues fix the count of\n"
               "ROWS x COLS: one job each when a count is split; the plan\n"
               "(its bound, what a job and --count here take) on stderr",
       .MaxWidth = kMaxCountWidth,
       .MaxLength = kMaxCountLength,
       .Doing = "planning the count of the %1 x %2 grid",
       .StoppedText = "stopped before the count was planned; nothing is printed",
       .Run = RunModuliMode,
       .Summary = AnswerSummary},
      {.Name = "--combine",
       .Alone = "the files of residue lines",
       .Help = "the exact count, \"count: ROWS x COLS = N\", from the\n"
               "\"residue:\" lines of such jobs in the files (standard input\n"
               "for - or none), by the Chinese remainder theorem; an error\n"
               "when they cannot fix it",
       .Files = "[FILE...]",
       .Doing = "combining the residues",
       .StoppedText = "stopped while reading the residues; nothing is printed",
       .Run = RunCombineMode,
       .Summary = AnswerSummary},
      {.Name = "--path",
       .ValueName = "N",
       .Missing = "a path's number",
       .Set = [](CliOptions& o, const std::string& n) {
         o.Mode = "path";
         return SetPathNumber("--path", n, o.PathNumber);
       },
       .Help = "only the moves of path N, the Nth the searches list,\n"
               "as --list writes them, found without listing the others\n"
               "(9 x 9 in milliseconds, 16 x 16 in about a minute)",
       .Doing = "finding a path of the %1 x %2 grid by its number",
       .StoppedText = "stopped before the path was found; nothing is printed",
       .Run = RunPathMode,
       .Summary = AnswerSummary},
      {.Name = "--rank",
       .ValueName = "MOVES",
       .Missing = "the moves of a path",
       .Set = [](CliOptions& o, const std::string& moves) {
         o.Mode = "rank";
         // Looks only at the letters, so "RRRR" passes here on any grid, and so does an empty
         // text. Whether the moves make a path is settled by the ranker.
         const std::size_t bad = moves.find_first_not_of("RDLU");
         if (bad != std::string::npos)
           return "--rank takes a path's moves as the letters R, D, L and U, not '" +
                  ShownArgument(moves.substr(bad, 1)) + "'";
         o.RankMoves = moves;
         return std::string();
       },
       .Help = "only the number of the path whose moves are MOVES\n"
               "(letters as --list writes them): where the searches\n"
               "list it; an error says why MOVES is no path of the grid",
       .Doing = "numbering a path of the %1 x %2 grid",
       .StoppedText = "stopped before the path's number was found; nothing is printed",
       .Run = RunRankMode,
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
         // Starts at 1 because 0 means no limit in CliOptions. Letting "--limit 0" through would
         // run the whole search.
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
      {.Name = "--printer",
       .ValueName = "NAME",
       .Missing = "a printer's name",
       .Set = SetText<&CliOptions::Printer>,
       .GoesWith = "--print",
       .Help = "print on the CUPS queue NAME instead of the default one\n"
               "(which is LPDEST's, else PRINTER's, else CUPS's default)"},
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
         // Needs no explicit type, unlike --seed and --limit: both bounds and the target are ints.
         return SetNumber("--dpi", dpi, 1, kMaxDpi, o.PdfDpi);
       },
       .GoesWith = "--pdf",
       .Help = "the PDF's pixels per inch, 1 to " + std::to_string(kMaxDpi) + " (default " +
               std::to_string(kDefaultPdfDpi) + ")"},
      {.Name = "--numbers",
       .Set = SetFlag<&CliOptions::Numbers, true>,
       .Needs = kListsAndDraws,
       .GoesWith = "--pdf or --print",
       .Help = "numbered pages: each tile's path number under it, and a\n"
               "header on each page with the grid, its paths and its number"},
      RangeEnd<&CliOptions::From>("--from", "N",
               "list, draw and print only the paths from the Nth of the\n"
               "run's order on (from 1), the sheet and pages starting with it;\n"
               "--search fast starts at path N, found as --path finds it\n"
               "(--limit K then ends it after K paths), the others go\n"
               "through the paths before it"),
      RangeEnd<&CliOptions::To>("--to", "M",
               "the same up to the Mth path, where the run then ends; an\n"
               "error when the run has fewer paths"),
      {.Name = "--help",
       .Set = SetFlag<&CliOptions::Help, true>,
       .Help = "show this text"},
      {.Name = "--version",
       .Set = SetFlag<&CliOptions::Version, true>,
       .Help = "show the version"},
  };
}

}  // namespace

// Makes an argument fit to stand in a one-line message: a line break or a control character in it
// is written out as an escape and so cannot split the line or act on the terminal. Bytes from 0x80
// on pass unchanged, which keeps UTF-8 text readable.
std::string ShownArgument(const std::string& arg) {
  std::string shown;
  for (const char c : arg) {
    // Where char is signed, bytes from 0x80 on are negative and would count as below 0x20. The
    // cast keeps them out of that branch.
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
      // The high half of the byte comes first: 0x1B gives hex[1] and hex[11], so "\x1b".
      shown += hex[u >> 4];
      shown += hex[u & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

// Built at the first call and the same vector ever after. ParseArguments keeps pointers to its
// rows and compares them, which works only because the vector is never copied or changed.
const std::vector<Option>& Options() {
  static const std::vector<Option> options = MakeOptions();
  return options;
}

// An unknown name gives the first mode in the table instead of an error. At least one row must be
// a mode, or the last line would follow a null pointer.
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
