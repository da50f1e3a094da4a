#include "cli/CliOptions.h"

#include <charconv>
#include <filesystem>

namespace zenkora {

const char* const kCliUsage =
    "Usage: zenkora-cli ROWS COLS [--search counter|recursive] [--list] [--stats]\n"
    "                   [--sheet FILE.png] [--no-dead-end]\n"
    "                   [--print | --pdf FILE.pdf [--dpi N]]\n"
    "\n"
    "Lists every maze path on a grid of ROWS x COLS cells (each 1 to 16): paths from\n"
    "the top-left cell to the bottom-right cell that move left, right, up or down,\n"
    "never enter a cell twice and cover every cell (every cell but one when both\n"
    "sides are even). Runs the same searches and drawing as the Zenkora window.\n"
    "\n"
    "  --search counter     the base-4 counter search (\"４進数\"; the default)\n"
    "  --search recursive   the depth-first recursive search (\"再帰関数\")\n"
    "  --list               print each solution's moves as it is found:\n"
    "                       R right, D down, L left, U up\n"
    "  --stats              also print the work done: \"replays: N\" for the counter\n"
    "                       search, \"levels: N\" for the recursive search\n"
    "  --sheet FILE.png     write the result sheet as the window shows it after the run\n"
    "  --no-dead-end        recursive search without its dead-end test (same\n"
    "                       solutions, more levels); the counter search ignores it\n"
    "  --print              also print every tile on the system's default printer,\n"
    "                       as one job titled \"Vuduz Printing\" (\"印刷する\" ticked)\n"
    "  --pdf FILE.pdf       the same print job written to a PDF file instead\n"
    "  --dpi N              the PDF's pixels per inch, 1 to 9600 (default 1200)\n"
    "  --help               show this text\n"
    "\n"
    "Always prints \"solutions: N\" after the solutions, also when a run ends on an\n"
    "error. Output files are made before the search and replace their targets only\n"
    "when complete. Ctrl-C, SIGTERM or SIGHUP stops a run early: the solutions found\n"
    "so far are counted and written, and the exit status is 128 + the signal.\n"
    "A failed write or print gives exit status 1, bad arguments exit status 2.\n";

namespace {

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

// Whether two paths name one file, the file need not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ea, eb;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a), ea);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b), eb);
  if (ea || eb) return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
  return pa == pb;
}

bool ParseWholeNumber(const std::string& text, int& number) {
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
    } else if (arg == "--stats") {
      o.Stats = true;
    } else if (arg == "--no-dead-end") {
      o.DeadEndTest = false;
    } else if (is("--search")) {
      std::string name;
      if (!value("--search", name)) return fail("--search needs a value: counter or recursive");
      if (name == "counter")
        o.Search = SearchKind::Counter;
      else if (name == "recursive")
        o.Search = SearchKind::Recursive;
      else
        return fail("unknown search '" + Shown(name) + "': use counter or recursive");
    } else if (is("--sheet")) {
      if (!value("--sheet", o.SheetPath) || o.SheetPath.empty())
        return fail("--sheet needs a file name");
    } else if (arg == "--print") {
      o.Print = true;
    } else if (is("--pdf")) {
      if (!value("--pdf", o.PdfPath) || o.PdfPath.empty()) return fail("--pdf needs a file name");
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
  if (o.Print && !o.PdfPath.empty()) return fail("--print and --pdf cannot be combined");
  if (!o.SheetPath.empty() && !o.PdfPath.empty() && SameFile(o.SheetPath, o.PdfPath))
    return fail("--sheet and --pdf name the same file: " + Shown(o.PdfPath));
  if (dpiGiven && o.PdfPath.empty()) return fail("--dpi goes with --pdf");
  if (sides.size() < 2) return fail("expected ROWS and COLS, each 1 to 16 (see --help)");
  if (sides.size() > 2) return fail("unexpected argument '" + Shown(sides[2]) + "' (see --help)");
  const char* names[] = {"ROWS", "COLS"};
  int* targets[] = {&o.Rows, &o.Columns};
  for (int k = 0; k < 2; ++k) {
    if (!ParseWholeNumber(sides[k], *targets[k]))
      return fail(std::string(names[k]) + " must be a whole number from 1 to 16, not '" +
                  Shown(sides[k]) + "'");
    if (*targets[k] < 1 || *targets[k] > 16)
      return fail(std::string(names[k]) + " must be from 1 to 16, not " + Shown(sides[k]));
  }
  return result;
}

}  // namespace zenkora
