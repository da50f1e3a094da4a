// The runner's command line, as the table of options (cli/Modes.h) reads
// it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "count/FrontierCount.h"
#include "search/Config.h"

namespace zenkora {

struct CliOptions {
  int Rows = 0;
  int Columns = 0;
  // The way of answering: a mode's name in the table ("counter",
  // "recursive", "fast", "sample", "count", "moduli", "combine", "path",
  // "rank").
  std::string Mode = "counter";
  // --path N: the number of the path to print; --rank MOVES: the path to
  // number; --from N: the path a fast search starts at (1: the first).
  PathCount PathNumber = 0;
  std::string RankMoves;
  PathCount From = 1;
  // --sample K: how many paths to draw, and the generator's seed.
  int Samples = 0;
  std::uint64_t Seed = 0;
  bool SeedGiven = false;
  // --count --modulus P: the count modulo P (0 stands for 2^64).
  std::uint64_t Modulus = 0;
  bool ModulusGiven = false;
  // --count --checkpoint DIR: where the count keeps its checkpoints.
  std::string CheckpointDir;
  // --combine: the files of residue lines; none: standard input.
  std::vector<std::string> Files;
  bool List = false;
  bool Stats = false;
  bool DeadEndTest = true;
  // --limit N: the run ends, as a complete one, after N paths; 0: no limit.
  std::int64_t Limit = 0;
  std::string SheetPath;  // empty: no sheet written
  // Print every tile: on the system's default printer, or into a PDF file
  // at PdfDpi pixels per inch.
  bool Print = false;
  std::string PdfPath;  // empty: no PDF written
  int PdfDpi = kDefaultPdfDpi;
  bool Help = false;
  bool Version = false;
};

struct ParsedArguments {
  CliOptions Options;
  // One line naming the problem; empty when the arguments are good.
  std::string Error;
};

// args excludes the program name.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// What --help prints.
std::string CliUsage();
// What --version prints: "zenkora-cli 1.01".
std::string CliVersion();

}  // namespace zenkora
