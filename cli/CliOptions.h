// The runner's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zenkora {

// The runner's ways of answering; cli/Modes.h has a row for each.
enum class ModeKind { Counter, Recursive, Fast, Sample, Count };

struct CliOptions {
  int Rows = 0;
  int Columns = 0;
  ModeKind Mode = ModeKind::Counter;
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
  int PdfDpi = 1200;
  bool Help = false;
};

struct ParsedArguments {
  CliOptions Options;
  // One line naming the problem; empty when the arguments are good.
  std::string Error;
};

// args excludes the program name.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

extern const char* const kCliUsage;

// text as a message shows it: control characters escaped (\n, \x1b), so that
// an argument or a path in it keeps the message one line.
std::string Shown(const std::string& text);

}  // namespace zenkora
