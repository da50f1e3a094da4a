// The residue lines of a split count: one job's answer as `--count
// --modulus` prints it and `--combine` reads it back,
//   residue: 19 x 19 mod 4294967291 = 3091367473
// and the reading of many of them from files or a pipe, which holds one
// entry a modulus however many lines come, and stops on Ctrl-C.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "count/Residues.h"

namespace zenkora {

struct ResidueLine {
  int Rows = 0;
  int Columns = 0;
  Congruence Value;
};
std::string FormatResidueLine(const ResidueLine& line);
// The line, or nothing for a text that is not one (a grid the counter does
// not take, a residue not below its modulus, anything more or less).
std::optional<ResidueLine> ParseResidueLine(const std::string& text);

// The residues of one grid, gathered from the "residue:" lines of several
// sources; other lines are passed over.
class ResidueReader {
 public:
  // stop, once set, ends a read that waits for input.
  explicit ResidueReader(const std::atomic<bool>& stop) : stop_(stop) {}

  // Reads the lines of the open descriptor fd, called name in messages, to
  // its end. Returns false when stop ended it. Throws Exception for a line
  // that starts as a residue line and is not one, for residues of another
  // grid than the first, for two residues modulo one modulus that disagree,
  // and when the source cannot be read.
  bool Read(int fd, const std::string& name);

  bool Empty() const { return residues_.empty(); }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  std::vector<Congruence> Residues() const;

 private:
  struct Seen {
    std::uint64_t Residue = 0;
    std::string Where;  // "FILE, line N"
  };
  void Take(const std::string& text, const std::string& where);

  const std::atomic<bool>& stop_;
  int rows_ = 0;
  int columns_ = 0;
  std::string firstWhere_;
  std::map<Modulus, Seen> residues_;
};

}  // namespace zenkora
