#include "cli/CliOptions.h"

#include "cli/Modes.h"
#include "output/Commands.h"
#include "search/Config.h"

#include <charconv>
#include <cstdint>
#include <filesystem>

namespace zenkora {

const char* const kCliUsage =
    "Usage: zenkora-cli ROWS COLS [--search counter|recursive|fast] [--list] [--stats]\n"
    "                   [--sheet FILE.png] [--no-dead-end]\n"
    "                   [--print | --pdf FILE.pdf [--dpi N]]\n"
    "       zenkora-cli ROWS COLS --sample K [--seed S] [--list] [--sheet FILE.png]\n"
    "                   [--print | --pdf FILE.pdf [--dpi N]]\n"
    "       zenkora-cli ROWS COLS --count [--stats]\n"
    "\n"
    "Lists every maze path on a grid of ROWS x COLS cells (each 1 to 16): paths from\n"
    "the top-left cell to the bottom-right cell that move left, right, up or down,\n"
    "never enter a cell twice and cover every cell (every cell but one when both\n"
    "sides are even). Runs the same searches and drawing as the Zenkora window.\n"
    "\n"
    "  --search counter     the base-4 counter search (\"４進数\"; the default)\n"
    "  --search recursive   the depth-first recursive search (\"再帰関数\")\n"
    "  --search fast        the recursive search's paths in its order, without\n"
    "                       following a partial path that cannot be completed\n"
    "  --sample K           K paths (1 to 1000000), each drawn uniformly at random\n"
    "                       from all the grid's paths, as tiles 1..K\n"
    "  --seed S             the random generator's seed (0 to 2^64-1); without it a\n"
    "                       fresh one is chosen and printed as \"seed: S\"\n"
    "  --count              only the exact number of paths, \"count: N\", in seconds\n"
    "                       for every size (a frontier program; nothing is listed)\n"
    "  --list               print each path's moves as it is found:\n"
    "                       R right, D down, L left, U up\n"
    "  --stats              also print the work done: \"replays: N\" (counter),\n"
    "                       \"levels: N\" (recursive), \"nodes: N\" (fast), or with\n"
    "                       --count \"states: N\", the most frontier states held at once\n"
    "  --sheet FILE.png     write the result sheet as the window shows it after the run\n"
    "  --no-dead-end        recursive search without its dead-end test (same\n"
    "                       solutions, more levels); the other searches ignore it\n"
    "  --print              also print every tile on the system's default printer,\n"
    "                       as one job titled \"Vuduz Printing\" (\"印刷する\" ticked)\n"
    "  --pdf FILE.pdf       the same print job written to a PDF file instead\n"
    "  --dpi N              the PDF's pixels per inch, 1 to 9600 (default 1200)\n"
    "  --help               show this text\n"
    "\n"
    "Always prints \"solutions: N\" (\"samples: K\" and \"count: N\" with --sample) after\n"
    "the paths, also when a run ends on an error. Output files are made before the\n"
    "search and replace their targets only when complete. Ctrl-C, SIGTERM or SIGHUP\n"
    "stops a run early: the paths found so far are counted and written, and the\n"
    "exit status is 128 + the signal; a stopped --count prints no count.\n"
    "A failed write or print gives exit status 1, bad arguments exit status 2.\n";

// An argument as echoed in a message: control characters escaped, so that
// the message stays one line.
std::string Shown(const std::string& arg) {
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

namespace {

// Whether two paths name one file, the file need not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ea, eb;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a), ea);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b), eb);
  if (ea || eb) return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
  return pa == pb;
}

template <class Number>
bool ParseWholeNumber(const std::string& text, Number& number) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  return ec == std::errc() && ptr == end;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  ParsedArguments result;
  CliOptions& o = result.Options;
  std::vector<std::string> sides;
  bool dpiGiven = false;
  // What rules out --count or --sample, by the name the user gave.
  std::string searchGiven, drawingGiven;
  bool count = false, sample = false;
  auto fail = [&](const std::string& message) {
    result.Error = message;
    return result;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Options that take a value accept it as the next word or after '='.
    auto value = [&](const std::string& name, std::string& out) {
      if (arg.rfind(name + "=", 0) == 0) {
        out = arg.substr(name.size() + 1);
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    auto is = [&](const std::string& name) {
      return arg == name || arg.rfind(name + "=", 0) == 0;
    };

    if (arg == "--help" || arg == "-h") {
      o.Help = true;
    } else if (arg == "--list") {
      o.List = true;
      drawingGiven = "--list";
    } else if (arg == "--stats") {
      o.Stats = true;
    } else if (arg == "--no-dead-end") {
      o.DeadEndTest = false;
      searchGiven = "--no-dead-end";
    } else if (is("--search")) {
      std::string name;
      if (!value("--search", name)) return fail("--search needs a value: " + SearchNames());
      const Mode* mode = FindSearch(name);
      if (!mode) return fail("unknown search '" + Shown(name) + "': use " + SearchNames());
      o.Mode = mode->Kind;
      searchGiven = "--search";
    } else if (arg == "--count") {
      count = true;
    } else if (is("--sample")) {
      std::string k;
      if (!value("--sample", k)) return fail("--sample needs a number of paths");
      if (!ParseWholeNumber(k, o.Samples) || o.Samples < 1 || o.Samples > kMaxSamples)
        return fail("--sample must be a whole number from 1 to " + std::to_string(kMaxSamples) +
                    ", not '" + Shown(k) + "'");
      sample = true;
    } else if (is("--seed")) {
      std::string seed;
      if (!value("--seed", seed)) return fail("--seed needs a number");
      if (!ParseWholeNumber(seed, o.Seed))
        return fail("--seed must be a whole number from 0 to 18446744073709551615, not '" +
                    Shown(seed) + "'");
      o.SeedGiven = true;
    } else if (is("--sheet")) {
      if (!value("--sheet", o.SheetPath) || o.SheetPath.empty())
        return fail("--sheet needs a file name");
      drawingGiven = "--sheet";
    } else if (arg == "--print") {
      o.Print = true;
      drawingGiven = "--print";
    } else if (is("--pdf")) {
      if (!value("--pdf", o.PdfPath) || o.PdfPath.empty()) return fail("--pdf needs a file name");
      drawingGiven = "--pdf";
    } else if (is("--dpi")) {
      std::string dpi;
      if (!value("--dpi", dpi)) return fail("--dpi needs a number of pixels per inch");
      if (!ParseWholeNumber(dpi, o.PdfDpi) || o.PdfDpi < 1 || o.PdfDpi > 9600)
        return fail("--dpi must be a whole number from 1 to 9600, not '" + Shown(dpi) + "'");
      dpiGiven = true;
    } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
      return fail("unknown option '" + Shown(arg) + "' (see --help)");
    } else {
      sides.push_back(arg);
    }
  }

  if (o.Help) return result;
  if (count && sample) return fail("--count and --sample cannot be combined");
  if (count && !searchGiven.empty()) return fail("--count cannot be combined with " + searchGiven);
  if (count && !drawingGiven.empty())
    return fail("--count lists and draws nothing: it cannot be combined with " + drawingGiven);
  if (sample && !searchGiven.empty()) return fail("--sample cannot be combined with " + searchGiven);
  if (o.SeedGiven && !sample) return fail("--seed goes with --sample");
  if (count) o.Mode = ModeKind::Count;
  if (sample) o.Mode = ModeKind::Sample;
  if (o.Print && !o.PdfPath.empty()) return fail("--print and --pdf cannot be combined");
  if (!o.SheetPath.empty() && !o.PdfPath.empty() && SameFile(o.SheetPath, o.PdfPath))
    return fail("--sheet and --pdf name the same file: " + Shown(o.PdfPath));
  if (dpiGiven && o.PdfPath.empty()) return fail("--dpi goes with --pdf");
  const std::string range = "1 to " + std::to_string(kMaxSide);
  if (sides.size() < 2) return fail("expected ROWS and COLS, each " + range + " (see --help)");
  if (sides.size() > 2) return fail("unexpected argument '" + Shown(sides[2]) + "' (see --help)");
  const char* names[] = {"ROWS", "COLS"};
  int* targets[] = {&o.Rows, &o.Columns};
  for (int k = 0; k < 2; ++k) {
    if (!ParseWholeNumber(sides[k], *targets[k]))
      return fail(std::string(names[k]) + " must be a whole number from " + range + ", not '" +
                  Shown(sides[k]) + "'");
    if (*targets[k] < 1 || *targets[k] > kMaxSide)
      return fail(std::string(names[k]) + " must be from " + range + ", not " + Shown(sides[k]));
  }
  return result;
}

}  // namespace zenkora
