/*
 * Turns the runner's command line into a checked set of options and builds the help text, both
 * from the same table of rows. Parsing goes in stages: words are sorted into options and plain
 * words, and a row's Set stores its value; then the mode is settled and the options are checked
 * against it and against each other; last, the plain words become file names or the grid's sides,
 * whose limits depend on the mode. The first problem found ends the parse with one line of text in
 * Error.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "cli/Modes.h"
#include "platform/OutputFile.h"

namespace zenkora {

namespace {

// The values of the rows called name ("counter, recursive or fast").
std::string ValuesOf(const std::string& name, const char* last, const char* between = ", ") {
  std::vector<std::string> values;
  for (const Option& o : Options())
    if (name == o.Name && o.Value) values.push_back(o.Value);
  std::string text;
  // With three values, the second is joined by between and the third by last. A single value gets
  // neither, because i is 0 for it.
  for (std::size_t i = 0; i < values.size(); ++i)
    text += (i == 0 ? "" : i + 1 == values.size() ? last : between) + values[i];
  return text;
}

// The whole text must be a number: "5x" stops short of the end, and an empty text or one too large
// for an int sets ec. A minus sign is read, so "-3" passes here and is left to the range check.
bool ParseSide(const std::string& text, int& side) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, side);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The synopsis is written by hand and only the values of --search in it come from the table, so a
// new mode needs its line here as well. The option list below it follows the table's order.
std::string CliUsage() {
  const std::string side = std::to_string(kMaxSide);
  std::string text =
      "Usage: zenkora-cli ROWS COLS [--search " + ValuesOf("--search", "|", "|") +
      "] [--list] [--stats]\n"
      "                   [--sheet FILE.png] [--no-dead-end] [--limit N]\n"
      "                   [--print | --pdf FILE.pdf [--dpi N]]\n"
      "       zenkora-cli ROWS COLS --sample K [--seed S] [--list] [--sheet FILE.png]\n"
      "                   [--print | --pdf FILE.pdf [--dpi N]]\n"
      "       zenkora-cli ROWS COLS --search fast --from N [the options above]\n"
      "       zenkora-cli ROWS COLS --path N\n"
      "       zenkora-cli ROWS COLS --rank MOVES\n"
      "       zenkora-cli ROWS COLS --count [--modulus P] [--checkpoint DIR] [--stats]\n"
      "       zenkora-cli ROWS COLS --moduli\n"
      "       zenkora-cli --combine [FILE...]\n"
      "       zenkora-cli --help | --version\n"
      "\n"
      "Lists every maze path on a grid of ROWS x COLS cells (each 1 to " + side + "): paths from\n"
      "the top-left cell to the bottom-right cell that move left, right, up or down,\n"
      "never enter a cell twice and cover every cell (every cell but one when both\n"
      "sides are even). Runs the same searches and drawing as the Zenkora window.\n"
      "\n";
  // Each row: its spelling in a column of 21, its help beside it.
  for (const Option& o : Options()) {
    std::string spelling = o.Name;
    if (o.Value || o.ValueName) spelling += std::string(" ") + (o.Value ? o.Value : o.ValueName);
    if (o.Files) spelling += std::string(" ") + o.Files;
    std::string line = "  " + spelling;
    // "--seed S" with its indent is 10 characters and is padded to 23. A spelling too long for the
    // column still gets one space before its help.
    line.resize(std::max<std::size_t>(line.size() + 1, 23), ' ');
    std::size_t from = 0;
    for (;;) {
      const std::size_t end = o.Help.find('\n', from);
      // On the last line end is npos, so the length asked for is larger than what remains, and
      // substr cuts it to the rest of the text.
      text += line + o.Help.substr(from, end - from) + "\n";
      if (end == std::string::npos) break;
      from = end + 1;
      line = std::string(23, ' ');
    }
  }
  return text +
         "\n"
         "Always prints \"solutions: N\" (\"samples: K\" and \"count: N\" with --sample) after\n"
         "the paths, also when a run ends on an error. Output files are made before the\n"
         "search and replace their targets only when complete. Ctrl-C, SIGTERM or SIGHUP\n"
         "stops a run early: the paths found so far are counted and written, and the\n"
         "exit status is 128 + the signal; a stopped --count prints no count.\n"
         "A failed write or print gives exit status 1, bad arguments (an option given\n"
         "twice among them) exit status 2.\n";
}

std::string CliVersion() { return std::string("zenkora-cli ") + ZENKORA_VERSION + "\n"; }

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  ParsedArguments result;
  CliOptions& o = result.Options;
  std::vector<std::string> sides;
  // The rows given, in order, with their values.
  std::vector<const Option*> given;
  // Keyed by the row's address, not its name, since the searches are several rows with one name.
  // The addresses hold because the table is built once.
  std::map<const Option*, std::string> values;
  // Returns a copy of the result with the options read so far still in it, so a caller has to look
  // at Error before using them.
  auto fail = [&](const std::string& message) {
    result.Error = message;
    return result;
  };
  auto isGiven = [&](const std::string& name) {
    for (const Option* g : given)
      if (name == g->Name) return true;
    return false;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = args[i] == "-h" ? "--help" : args[i];
    // Plain words are also a lone "-", which --combine reads as standard input, an empty word, and
    // a minus before a digit. So "-3" is reported as a side out of range and not as an unknown
    // option.
    if (arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9')) {
      sides.push_back(arg);
      continue;
    }
    // An option that takes a value takes it as the next word or after '='.
    const std::string name = arg.substr(0, arg.find('='));
    // Without '=' the name is the whole word and the sizes match. "--sheet=" counts as having a
    // value, an empty one.
    const bool inline_value = name.size() < arg.size();
    std::vector<const Option*> rows;
    for (const Option& row : Options())
      if (name == row.Name) rows.push_back(&row);
    // Rows that share a name must agree on whether they take a value, as only the first is asked.
    const bool takesValue = !rows.empty() && (rows[0]->Value || rows[0]->ValueName);
    if (rows.empty() || (inline_value && !takesValue))
      return fail("unknown option '" + ShownArgument(arg) + "' (see --help)");
    // The searches share their option and are told apart by its value.
    const bool chooses = rows[0]->Value != nullptr;
    const std::string missing =
        chooses ? "a value: " + ValuesOf(name, " or ") : std::string(rows[0]->Missing ? rows[0]->Missing : "");
    // The next word is taken whatever it looks like: in "--sheet --list" the file name is
    // "--list". The ++i keeps that word from being read again as an option.
    std::string value;
    if (inline_value)
      value = arg.substr(name.size() + 1);
    else if (takesValue && i + 1 < args.size())
      value = args[++i];
    else if (takesValue)
      return fail(name + " needs " + missing);
    const Option* row = rows[0];
    if (chooses) {
      row = nullptr;
      for (const Option* r : rows)
        if (value == r->Value) row = r;
      if (!row)
        return fail("unknown " + name.substr(2) + " '" + ShownArgument(value) + "': use " +
                    ValuesOf(name, " or "));
    }
    // An empty path stands for no file in CliOptions, so "--sheet=" would otherwise be ignored
    // without a word.
    if (row->NamesFile && value.empty()) return fail(name + " needs " + missing);
    // A second value would silently replace the first.
    if (isGiven(row->Name)) return fail(name + " is given twice");
    // Some rows, such as --count, have no Set: being listed in given is all they need.
    const std::string error = row->Set ? row->Set(o, value) : std::string();
    if (!error.empty()) return fail(error);
    given.push_back(row);
    values[row] = value;
  }
  // Help needs neither a grid nor options that fit together, so those checks are skipped and the
  // sides stay 0. An unknown option anywhere on the line has already failed above.
  if (o.Help || o.Version) return result;

  // A mode that stands alone takes no other option.
  for (const Option* g : given)
    if (g->Alone && given.size() > 1) return fail(std::string(g->Name) + " takes only " + g->Alone);
  // One way of answering: a mode asked for by its own option rules out
  // another such mode, and every option that needs what it does not do.
  const Option* chosen = nullptr;
  for (const Option* g : given) {
    // The searches are passed over here because they have a Value and have set Mode themselves;
    // the checks of Needs below see to them.
    if (!g->IsMode() || g->Value) continue;
    if (chosen && chosen != g)
      return fail(std::string(chosen->Name) + " and " + g->Name + " cannot be combined");
    chosen = g;
  }
  const Option& mode = chosen ? *chosen : ModeNamed(o.Mode);
  // Modes without a Set, such as --count, get their name into Mode only here; until then it holds
  // the default or the search asked for.
  o.Mode = mode.ModeName();
  for (const Option* g : given) {
    // What is left after masking are the abilities the option needs and the mode lacks: needs 011
    // against takes 001 leaves 010, a conflict.
    if ((g->Needs & ~mode.Takes) == 0) continue;
    if ((g->Needs & kListsAndDraws) && !(mode.Takes & kListsAndDraws))
      return fail(std::string(mode.Name) + " lists and draws nothing: it cannot be combined with " +
                  g->Name);
    // An option that one mode alone takes names it.
    const Option* only = nullptr;
    // only ends up as the last mode that fits, so it is used just when the count is exactly one.
    int takers = 0;
    for (const Option& m : Options())
      if (m.IsMode() && (g->Needs & ~m.Takes) == 0) ++takers, only = &m;
    if (takers == 1)
      return fail(std::string(g->Name) + " goes only with " + only->Name + (only->Value ? std::string(" ") + only->Value : ""));
    return fail(std::string(mode.Name) + " cannot be combined with " + g->Name);
  }
  for (const Option* g : given)
    if (g->GoesWith && !isGiven(g->GoesWith))
      return fail(std::string(g->Name) + " goes with " + g->GoesWith);
  for (const Option* g : given)
    if (g->Excludes && isGiven(g->Excludes))
      return fail(std::string(g->Name) + " and " + g->Excludes + " cannot be combined");
  for (const Option& a : Options()) {
    if (!a.NamesFile || !values.count(&a)) continue;
    for (const Option& b : Options()) {
      // Comparing addresses inside the one table takes each pair of rows once and never a row with
      // itself.
      if (&b <= &a || !b.NamesFile || !values.count(&b)) continue;
      if (SameOutputFile(values[&a], values[&b]))
        return fail(std::string(a.Name) + " and " + b.Name +
                    " name the same file: " + ShownArgument(values[&b]));
    }
  }

  // A mode that reads files takes its words as their names.
  if (mode.Files) {
    // The words are stored unchecked, and an empty list is allowed: the mode then reads standard
    // input.
    o.Files = sides;
    return result;
  }
  // Each side up to the mode's longest; the narrower, when the mode reaches
  // further along one side than across (a count), up to its widest.
  const std::string range = "1 to " + std::to_string(mode.MaxLength);
  if (sides.size() < 2) return fail("expected ROWS and COLS, each " + range + " (see --help)");
  if (sides.size() > 2)
    return fail("unexpected argument '" + ShownArgument(sides[2]) + "' (see --help)");
  const char* names[] = {"ROWS", "COLS"};
  int* targets[] = {&o.Rows, &o.Columns};
  for (int k = 0; k < 2; ++k) {
    if (!ParseSide(sides[k], *targets[k]))
      return fail(std::string(names[k]) + " must be a whole number from " + range + ", not '" +
                  ShownArgument(sides[k]) + "'");
    // "0" and "-3" end here, while "abc" or a number past an int has already failed above with the
    // other message.
    if (*targets[k] < 1 || *targets[k] > mode.MaxLength)
      return fail(std::string(names[k]) + " must be from " + range + ", not " +
                  ShownArgument(sides[k]));
  }
  // Both sides are within MaxLength by now. With a length of 9 and a width of 3, 3 x 9 and 9 x 3
  // would pass and 4 x 4 would not.
  if (std::min(o.Rows, o.Columns) > mode.MaxWidth)
    return fail(std::string(mode.Name) + " takes grids whose narrower side is at most " +
                std::to_string(mode.MaxWidth) + ", not " + std::to_string(o.Rows) + " x " +
                std::to_string(o.Columns));
  return result;
}

}  // namespace zenkora
