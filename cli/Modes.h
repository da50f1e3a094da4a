// The runner's table of modes: one row for every way of answering, so that
// the parser, the run and the summary read what a mode is from one place.
// A new way of answering is a new row.
#pragma once

#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "count/FrontierCount.h"
#include "output/RunHost.h"

namespace zenkora {

struct ModeResult {
  RunTally Tally;
  PathCount Total = 0;  // the grid's paths, where the mode learns it
};

struct Mode {
  ModeKind Kind;
  // The word after --search for a search, else the option's own name.
  const char* Name;
  bool Search;
  // What a step is, for --stats and the progress line; null: not told.
  const char* StepName;
  // The first summary line's word: "solutions" or "samples".
  const char* CountName;
  // Runs a mode that draws its paths into the host; null for the count.
  ModeResult (*Run)(SearchState& s, RunHost& host, const CliOptions& o);
};

const Mode& ModeOf(ModeKind kind);
// The search called name, or null.
const Mode* FindSearch(const std::string& name);
// "counter, recursive or fast"
std::string SearchNames();

}  // namespace zenkora
