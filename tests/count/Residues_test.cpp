/*
 * Cuts a known count into its residues modulo several moduli, has JoinCount put it together again
 * under a bound in bits, and compares the outcome with the original text. ResiduesOf supplies true
 * residues through Mod, and single tests then bend one or mix in moduli that share factors. The
 * moduli themselves and the reading of a modulus from text are checked on their own. A modulus of
 * 0 stands for 2^64 throughout, since that value does not fit in 64 bits.
 */
#include "count/Residues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/Exception.h"

namespace zenkora {
namespace {

// A decimal text modulo m (0: 2^64).
std::uint64_t Mod(const std::string& decimal, Modulus m) {
  // The shift is done in 128 bits because 2^64 would not fit a Modulus.
  const unsigned __int128 big = m == 0 ? static_cast<unsigned __int128>(1) << 64 : m;
  unsigned __int128 r = 0;
  // The remainder stays below 2^64, so ten times it plus a digit stays below 2^68 and cannot
  // overflow. Characters are not checked: the text must hold digits only.
  for (char ch : decimal) r = (r * 10 + static_cast<unsigned>(ch - '0')) % big;
  return static_cast<std::uint64_t>(r);
}

// The count of 17 x 17 (OEIS A001184), past 2^128: 135 bits.
const std::string kBig = "27478778338807945303765092195103685118924";

std::vector<Congruence> ResiduesOf(const std::string& count, int n) {
  std::vector<Congruence> c;
  for (int i = 0; i < n; ++i) c.push_back(Congruence{ModulusAt(i), Mod(count, ModulusAt(i))});
  return c;
}

// Gives the message of the Exception JoinCount throws, or "no error" when it returns, so a missing
// error shows up as a plain text mismatch.
std::string Failure(const std::vector<Congruence>& c, int bound) {
  try {
    JoinCount(c, bound);
  } catch (const Exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(ResiduesTest, TheModuliAre2To32ThenThePrimesBelowItDownwards) {
  EXPECT_EQ(ModulusText(ModulusAt(0)), "4294967296");
  EXPECT_EQ(ModulusText(ModulusAt(1)), "4294967291");  // 2^32 - 5
  EXPECT_EQ(ModulusText(ModulusAt(2)), "4294967279");  // 2^32 - 17
  EXPECT_EQ(ModulusText(ModulusAt(3)), "4294967231");  // 2^32 - 65
  EXPECT_EQ(ModuliFor(0).size(), 1u);
  EXPECT_EQ(ModuliFor(31).size(), 1u);
  EXPECT_EQ(ModuliFor(32).size(), 2u);  // 2^32 alone does not pass 2^32
  // Three moduli multiply to slightly less than 2^96: enough to pass 2^95, but 96 bits need a
  // fourth.
  EXPECT_EQ(ModuliFor(95).size(), 3u);
  EXPECT_EQ(ModuliFor(96).size(), 4u);
  EXPECT_TRUE(IsSmallModulus(ModulusAt(0)));
  // 0 means 2^64 here, so it must not count as small although it is the lowest number.
  EXPECT_FALSE(IsSmallModulus(0));
  EXPECT_FALSE(IsSmallModulus((Modulus{1} << 32) + 1));
}

TEST(ResiduesTest, ModuliAreReadFrom2To2To64) {
  EXPECT_EQ(ParseModulus("2"), Modulus{2});
  EXPECT_EQ(ParseModulus("18446744073709551616"), Modulus{0});
  EXPECT_EQ(ParseModulus("18446744073709551615"), ~Modulus{0});
  // "0" is refused as a text even though 0 is the value that 2^64 is read as.
  for (const char* bad : {"", "0", "1", "18446744073709551617", "99999999999999999999999", "-5", "7x", " 7"})
    EXPECT_FALSE(ParseModulus(bad)) << bad;
}

TEST(ResiduesTest, ACountIsTakenOnlyWhenModuliPastItsBoundLeaveItUnchanged) {
  const struct {
    const char* what;
    int moduli;
    int bound;
    JoinedCount::Outcome outcome;
  } kCases[] = {
      // 135 bits and 32 to check them: six moduli of 32 bits, not five.
      {"enough", 6, 135, JoinedCount::kFixed},
      {"more than enough", 9, 135, JoinedCount::kFixed},
      {"no bits left to check", 5, 135, JoinedCount::kTooFew},
      {"a bound of 100 bits", 5, 100, JoinedCount::kPastBound},
      {"a bound of 100 bits, many moduli", 9, 100, JoinedCount::kPastBound},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const JoinedCount j = JoinCount(ResiduesOf(kBig, c.moduli), c.bound);
    EXPECT_EQ(j.Result, c.outcome);
    EXPECT_EQ(j.Count, c.outcome == JoinedCount::kFixed ? kBig : "");
  }
  // 2^32 and four primes just below it give 160 bits, short of the 135 + 32 = 167 wanted.
  EXPECT_EQ(JoinCount(ResiduesOf(kBig, 5), 135).LcmBits, 160);
}

TEST(ResiduesTest, ModuliThatShareFactorsJoinWhenTheirResiduesAgree) {
  // 2000, 3000 and 3001 share factors; with two primes their least common
  // multiple, 18,006,000 times about 2^40, passes 2^(27 + 32).
  const std::uint64_t v = 123456789;  // below 2^27
  std::vector<Congruence> c;
  for (const Modulus m : {2000ull, 3000ull, 3001ull, 1000003ull, 999983ull}) c.push_back(Congruence{m, v % m});
  const JoinedCount j = JoinCount(c, 27);
  EXPECT_EQ(j.Result, JoinedCount::kFixed);
  EXPECT_EQ(j.Count, "123456789");
  // The product is about 1.8006 x 10^19, still below 2^64, so the expected value does not wrap.
  EXPECT_EQ(j.Lcm, std::to_string(18006000ull * 1000003ull * 999983ull));
  // The same modulus twice, agreeing, counts once.
  c.push_back(c[0]);
  EXPECT_EQ(JoinCount(c, 27).Count, "123456789");

  // Disagreement is an error even when the moduli are too few to fix a count: 2000 and 3000 join
  // to only 6000, far below 2^59.
  const struct {
    std::vector<Congruence> residues;
    const char* message;
  } kDisagree[] = {
      {{{2000, v % 2000}, {3000, (v + 1) % 3000}},
       "The residues 790 modulo 3000 and 789 modulo 2000 disagree modulo 1000, the factor their moduli share."},
      {{{7, 1}, {7, 2}}, "Two residues modulo 7 disagree: 1 and 2."},
  };
  for (const auto& k : kDisagree) EXPECT_EQ(Failure(k.residues, 27), k.message);
}

TEST(ResiduesTest, ResiduesPastWhatTheBoundNeedsAreStillHeldAgainstTheCount) {
  // Twenty moduli of 32 bits for a count of 135: the last are checked
  // against the count the others fix, and one that is wrong is an error.
  std::vector<Congruence> c = ResiduesOf(kBig, 20);
  EXPECT_EQ(JoinCount(c, 135).Count, kBig);
  // Flipping the lowest bit moves the last residue by one and leaves the other nineteen true.
  c.back().Residue ^= 1;
  EXPECT_NE(Failure(c, 135).find("disagrees with the count the other residues fix"), std::string::npos)
      << Failure(c, 135);
}

}  // namespace
}  // namespace zenkora
