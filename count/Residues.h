// Counts modulo word-size moduli, and the Chinese remainder theorem that
// joins them into the exact count. A count also comes with a range known to
// hold it, from a floating-point sum of the same terms: once the moduli's
// product passes the range's width, one number in the range has all the
// residues, and it is the count. GMP does the arithmetic past a word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zenkora {

// A modulus from 2 to 2^64; 0 stands for 2^64.
using Modulus = std::uint64_t;

// The moduli a count uses, in order: 2^64, then the primes below 2^64 from
// the largest down. Any of them are pairwise coprime.
Modulus ModulusAt(int i);
// The first moduli whose product passes 2^bits.
std::vector<Modulus> ModuliFor(int bits);

// "18446744073709551557"; 2^64 for 0.
std::string ModulusText(Modulus m);
// A whole number from 2 to 2^64, or nothing.
std::optional<Modulus> ParseModulus(const std::string& text);

struct Congruence {
  Modulus M = 0;
  std::uint64_t Residue = 0;
};

// Whole numbers Low..High, in decimal, that hold a count.
struct CountRange {
  std::string Low = "0";
  std::string High = "0";
};

// The range a floating-point sum puts the count in: the sum, times
// 2^power, went through at most `roundings` roundings of nonnegative
// doubles, each off by a factor of at most 1 +- 2^-53. When values were
// lifted on the way (lowKnown false) the sum is only an upper bound and the
// range starts at 0.
CountRange RangeOf(double sum, long power, double roundings, bool lowKnown);

// The bits b such that moduli whose product passes 2^b fix a count in the
// range.
int RangeBits(const CountRange& range);
// Whether the moduli's product passes the range's width.
bool ModuliFix(const std::vector<Congruence>& c, const CountRange& range);
// The one number in the range with these residues, in decimal, or nothing
// when no number in the range has them (the residues and the range
// disagree). REQUIRES: ModuliFix, and pairwise coprime moduli.
std::optional<std::string> JoinResidues(const std::vector<Congruence>& c, const CountRange& range);

// One job's answer as `--count --modulus` prints it and `--combine` reads
// it: "residue: 19 x 19 mod 18446744073709551557 = 123 (count from LOW to
// HIGH)".
struct ResidueLine {
  int Rows = 0;
  int Columns = 0;
  Congruence Value;
  CountRange Range;
};
std::string FormatResidueLine(const ResidueLine& line);
std::optional<ResidueLine> ParseResidueLine(const std::string& text);

// The exact count the lines fix, in decimal. Throws Exception when they are
// of different grids, disagree, share a factor, or are too few to fix the
// count (their moduli's product below the width of the range the jobs
// found).
std::string CombineResidueLines(const std::vector<ResidueLine>& lines);

}  // namespace zenkora
