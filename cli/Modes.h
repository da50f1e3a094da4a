// The runner's table: one row for every option, and among them the modes,
// the ways of answering. A row says how the option is spelt, what its value
// is, what it goes with and what --help says of it; a mode's row also says
// how it runs and what its summary lines are. The parser, the help text,
// the conflicts between options and the run all read the rows, so a new
// option or a new mode is a new row (and, for an option, the field of
// CliOptions it sets).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "count/FrontierCount.h"
#include "output/RunHost.h"

namespace zenkora {

// What a mode's run works with.
struct ModeRun {
  const CliOptions& Options;
  // The record the commands work on, and the headless window with its
  // sheet and printer.
  SearchState& State;
  RunHost& Host;
  // Set by Ctrl-C and the like: the run should end as if exhausted.
  const std::atomic<bool>& Stop;
  // Redraws the progress line with what (a few times a second at most);
  // modes that draw into the host have theirs drawn from its keep-alive.
  std::function<void(const std::string& what)> Progress;
  // Writes a line on standard output ahead of the paths.
  std::function<void(const std::string& line)> Say;
  // Writes a line for the reader on standard error ("zenkora-cli: " and
  // the line), clear of the progress line.
  std::function<void(const std::string& line)> Tell;
};

// What a mode's run found.
struct ModeResult {
  RunTally Tally;
  PathCount Total = 0;          // the grid's paths, where the mode learns it
  std::uint64_t States = 0;     // the most frontier states held, for a count
  int Passes = 0;               // the passes over the grid a count took
  std::uint64_t Seed = 0;       // the seed the draws came from
  // What a mode that draws nothing answers, a line each: "count: N" however
  // many digits it has, a residue line, the moduli of a split count.
  std::vector<std::string> Answer{};
};

// What an option needs of the mode it is given with (Option::Needs), and
// what a mode offers (Option::Takes).
enum ModeTrait : unsigned {
  kListsAndDraws = 1,  // its paths are listed, drawn and printed
  kSearches = 2,       // it is one of the searches
  kStartsAnywhere = 4, // it can start at any path of its listing
};

struct Option {
  // How it is spelt: "--list". The searches share "--search" and differ in
  // Value: "--search fast".
  const char* Name = nullptr;
  const char* Value = nullptr;
  // The value it takes, as --help shows it ("K"); null for none. What a
  // missing value is said to be: "a number of paths".
  const char* ValueName = nullptr;
  const char* Missing = nullptr;
  // Stores the option and its value into o; the error, empty when good.
  // Null for a mode that takes nothing: its row alone chooses it.
  std::string (*Set)(CliOptions& o, const std::string& value) = nullptr;
  // What it needs of the mode (ModeTrait bits; 0: any mode).
  unsigned Needs = 0;
  // The option it goes with only ("--pdf or --print": any of them), and
  // the one it cannot go with.
  const char* GoesWith = nullptr;
  const char* Excludes = nullptr;
  // A mode that goes with no other option says what it takes instead ("the
  // files of residue lines"); null: others may come.
  const char* Alone = nullptr;
  // Its value names an output file; no two such may name the same file.
  bool NamesFile = false;
  // What --help says, lines apart by '\n'.
  std::string Help;

  // A mode has a Run. What it offers the other options (ModeTrait bits).
  unsigned Takes = 0;
  // The grids it takes: each side up to MaxLength, the narrower up to
  // MaxWidth.
  int MaxWidth = kMaxSide;
  int MaxLength = kMaxSide;
  // A mode that reads files instead of a grid: its other words name them
  // (CliOptions::Files), as --help shows them ("[FILE...]").
  const char* Files = nullptr;
  // The word of the progress line and of the first summary line
  // ("solutions"), and what a step is ("replays"; null: not told).
  const char* CountName = nullptr;
  const char* StepName = nullptr;
  // A search as a run that will take long names it ("the counter search");
  // null for the other modes, which say nothing of it.
  const char* Called = nullptr;
  // What it does, for an error ("running the fast search on the %1 x %2
  // grid", rows and columns filled in), and what is said when it was
  // stopped.
  const char* Doing = nullptr;
  const char* StoppedText = nullptr;
  ModeResult (*Run)(ModeRun& run) = nullptr;
  // What the progress line measures the run's paths against, when it can
  // be had at once (0: nothing); stop set gives it up.
  PathCount (*Whole)(const CliOptions& o, const std::atomic<bool>& stop) = nullptr;
  // The summary lines after the run, also after one that failed; drawn is
  // the paths counted, drawn and printed.
  std::vector<std::string> (*Summary)(const Option& mode, const CliOptions& o,
                                      std::int64_t drawn, const ModeResult& result,
                                      bool failed) = nullptr;

  bool IsMode() const { return Run != nullptr; }
  // The mode's name in CliOptions::Mode: the search's name, or the option's
  // without its dashes.
  std::string ModeName() const { return Value ? Value : Name + 2; }
};

// An argument as echoed in a message: control characters escaped, so that
// the message stays one line.
std::string ShownArgument(const std::string& arg);

// Every row, in the order --help lists them; the first mode is the default.
const std::vector<Option>& Options();
// The mode called name, or the default.
const Option& ModeNamed(const std::string& name);

}  // namespace zenkora
