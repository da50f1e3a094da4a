// The runner's command line, as the table of options (cli/Modes.h) reads
// it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/Config.h"

namespace zenkora {

struct CliOptions {
  int Rows = 0;
  int Columns = 0;
  // The way of answering: a mode's name in the table ("counter",
  // "recursive", "fast", "sample", "count").
  std::string Mode = "counter";
  // --sample K: how many paths to draw, and the generator's seed.
  int Samples = 0;
  std::uint64_t Seed = 0;
  bool SeedGiven = false;
  bool List = false;
  bool Stats = false;
  bool DeadEndTest = true;
  std::string SheetPath;  // empty: no sheet written
  // Print every tile: on the system's default printer, or into a PDF file
  // at PdfDpi pixels per inch.
  bool Print = false;
  std::string PdfPath;  // empty: no PDF written
  int PdfDpi = kDefaultPdfDpi;
  bool Help = false;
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

}  // namespace zenkora
