// Counts modulo word-size moduli, and the Chinese remainder theorem that
// joins them into the exact count. A count's residues modulo moduli whose
// least common multiple passes a bound on the count fix it: the one number
// below the bound with all the residues. The bound is an estimate (with a
// margin) rather than a proof, so a count is taken only when moduli past
// the bound, 32 bits of them at least, leave it unchanged: were the bound
// wrong, the joined number would then lie below it only by a chance of
// 2^-32 or less. GMP does the arithmetic past a word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zenkora {

// A modulus from 2 to 2^64; 0 stands for 2^64.
using Modulus = std::uint64_t;

// The moduli a count uses, in order: 2^32, then the primes below 2^32
// from the largest down. Any of them are pairwise coprime, and a residue
// of each takes 4 bytes.
Modulus ModulusAt(int i);
// The first moduli whose product passes 2^bits.
std::vector<Modulus> ModuliFor(int bits);
// Whether a residue modulo m fits 32 bits.
inline bool IsSmallModulus(Modulus m) { return m != 0 && m <= (Modulus{1} << 32); }

// "18446744073709551557"; 2^64 for 0.
std::string ModulusText(Modulus m);
// A whole number from 2 to 2^64, or nothing.
std::optional<Modulus> ParseModulus(const std::string& text);

struct Congruence {
  Modulus M = 0;
  std::uint64_t Residue = 0;
};

// The bits of moduli past a count's bound that must leave it unchanged.
constexpr int kCheckBits = 32;

// Residues joined against a bound 2^BoundBits on the count.
struct JoinedCount {
  enum Outcome {
    kFixed,      // Count is the count
    kTooFew,     // the moduli's least common multiple is below 2^(BoundBits + kCheckBits)
    kPastBound,  // the joined number is not below the bound: the bound or a residue is wrong
  };
  Outcome Result = kTooFew;
  std::string Count;  // decimal, when kFixed
  std::string Lcm;    // the moduli's least common multiple, decimal
  int LcmBits = 0;    // 2^(LcmBits - 1) <= Lcm < 2^LcmBits
};
// Joins residues whose moduli may share factors: residues that agree
// modulo the factor their moduli share join into one modulo their least
// common multiple. Throws Exception for two that disagree. REQUIRES: c
// not empty.
JoinedCount JoinCount(const std::vector<Congruence>& c, int boundBits);

}  // namespace zenkora
