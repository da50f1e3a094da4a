/*
 * Writes a count's residue as one line of text and reads such lines back into a checked set. Read
 * cuts a descriptor's bytes into lines and hands them to Take, which parses those with the prefix
 * and compares them with what earlier lines, also of earlier Read calls, left in the reader. The
 * first line accepted fixes the grid, and each modulus keeps the place it was first seen, so that
 * a conflict can name both sources.
 */
#include "cli/ResidueLines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "count/FrontierCount.h"
#include "search/Exception.h"
#include "search/NumberText.h"

namespace zenkora {
namespace {

constexpr const char* kPrefix = "residue:";
// No residue line is longer; a longer line is not kept whole while read.
constexpr std::size_t kLongestLine = 200;

// The whole text must be the number: "12x", "+5", an empty text and a value too big for Number all
// fail. from_chars takes a minus sign for a signed type, so that is refused apart.
template <class Number>
bool WholeNumber(const std::string& text, Number& n) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  return ec == std::errc() && ptr == end && !text.empty() && text[0] != '-';
}

}  // namespace

std::string FormatResidueLine(const ResidueLine& line) {
  return std::string(kPrefix) + " " + SizeText(line.Rows, line.Columns) + " mod " + ModulusText(line.Value.M) +
         " = " + std::to_string(line.Value.Residue);
}

std::optional<ResidueLine> ParseResidueLine(const std::string& text) {
  // residue: R x C mod M = V
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further space find gives npos, which min turns into the end of the text; runs of
    // spaces yield no empty words.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (words.size() != 8 || words[0] != kPrefix || words[2] != "x" || words[4] != "mod" || words[6] != "=")
    return std::nullopt;
  ResidueLine line;
  const std::optional<Modulus> m = ParseModulus(words[5]);
  if (!m || !WholeNumber(words[1], line.Rows) || !WholeNumber(words[3], line.Columns) ||
      !WholeNumber(words[7], line.Value.Residue))
    return std::nullopt;
  line.Value.M = *m;
  // A modulus of 0 sets no bound on the residue here.
  if (*m != 0 && line.Value.Residue >= *m) return std::nullopt;
  return line;
}

bool ResidueReader::Read(int fd, const std::string& name) {
  char buffer[1 << 16];
  std::string line;
  bool overlong = false;
  int number = 1;
  auto finish = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = name + ", line " + std::to_string(number);
    // The 200 characters kept are enough to tell an overlong residue line, which is an error, from
    // other long text, which is skipped.
    if (overlong && line.rfind(kPrefix, 0) == 0)
      throw Exception("%1: too long for a residue line as --count --modulus writes it", where);
    if (!overlong) Take(line, where);
    line.clear();
    overlong = false;
    ++number;
  };
  for (;;) {
    // Ctrl-C interrupts a read that waits for a pipe, and sets stop.
    if (stop_.load()) return false;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // Going round again tests stop_ before the next read.
      if (errno == EINTR) continue;
      throw Exception("cannot read %1: %2", name, std::strerror(errno));
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') {
        finish();
      } else if (line.size() < kLongestLine) {
        line.push_back(buffer[i]);
      } else {
        overlong = true;
      }
    }
  }
  // The last line may lack its newline.
  if (!line.empty() || overlong) finish();
  return true;
}

void ResidueReader::Take(const std::string& text, const std::string& where) {
  if (text.rfind(kPrefix, 0) != 0) return;
  const std::optional<ResidueLine> line = ParseResidueLine(text);
  if (!line) throw Exception("%1: not a residue line as --count --modulus writes it", where);
  const int narrow = std::min(line->Rows, line->Columns);
  // The parser accepts any whole numbers as sides, so 0 x 5 gets this far and is refused here.
  if (narrow < 1 || narrow > kMaxCountWidth || std::max(line->Rows, line->Columns) > kMaxCountLength)
    throw Exception("%1: %2 is not a grid that --count takes", where, SizeText(line->Rows, line->Columns));
  if (residues_.empty()) {
    rows_ = line->Rows;
    columns_ = line->Columns;
    firstWhere_ = where;
  } else if (line->Rows != rows_ || line->Columns != columns_) {
    throw Exception("The residues are of different grids: %1 (%2) and %3 (%4).", SizeText(rows_, columns_),
                    firstWhere_, SizeText(line->Rows, line->Columns), where);
  }
  // emplace leaves an existing entry alone, so a repeated line with the same residue changes
  // nothing.
  const auto [at, added] = residues_.emplace(line->Value.M, Seen{line->Value.Residue, where});
  if (!added && at->second.Residue != line->Value.Residue)
    throw Exception("Two residues modulo %1 disagree: %2 (%3) and %4 (%5).", ModulusText(line->Value.M),
                    at->second.Residue, at->second.Where, line->Value.Residue, where);
}

std::vector<Congruence> ResidueReader::Residues() const {
  std::vector<Congruence> c;
  for (const auto& [m, seen] : residues_) c.push_back(Congruence{m, seen.Residue});
  return c;
}

}  // namespace zenkora
