#include "count/Residues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/Exception.h"

namespace zenkora {
namespace {

// A decimal text modulo m (0: 2^64).
std::uint64_t Mod(const std::string& decimal, Modulus m) {
  const unsigned __int128 big = m == 0 ? static_cast<unsigned __int128>(1) << 64 : m;
  unsigned __int128 r = 0;
  for (char ch : decimal) r = (r * 10 + static_cast<unsigned>(ch - '0')) % big;
  return static_cast<std::uint64_t>(r);
}

// The count of 17 x 17 (OEIS A001184), past 2^128.
const std::string kBig = "27478778338807945303765092195103685118924";

ResidueLine LineOf(const std::string& count, int i, const CountRange& range) {
  return ResidueLine{17, 17, Congruence{ModulusAt(i), Mod(count, ModulusAt(i))}, range};
}

TEST(ResiduesTest, TheModuliAre2To64ThenThePrimesBelowItDownwards) {
  EXPECT_EQ(ModulusText(ModulusAt(0)), "18446744073709551616");
  EXPECT_EQ(ModulusText(ModulusAt(1)), "18446744073709551557");  // 2^64 - 59
  EXPECT_EQ(ModulusText(ModulusAt(2)), "18446744073709551533");  // 2^64 - 83
  EXPECT_EQ(ModulusText(ModulusAt(3)), "18446744073709551521");  // 2^64 - 95
  EXPECT_EQ(ModuliFor(0).size(), 1u);
  EXPECT_EQ(ModuliFor(63).size(), 1u);
  EXPECT_EQ(ModuliFor(64).size(), 2u);  // 2^64 alone does not pass 2^64
  EXPECT_EQ(ModuliFor(191).size(), 3u);
}

TEST(ResiduesTest, ModuliAreReadFrom2To2To64) {
  EXPECT_EQ(ParseModulus("2"), Modulus{2});
  EXPECT_EQ(ParseModulus("18446744073709551616"), Modulus{0});
  EXPECT_EQ(ParseModulus("18446744073709551615"), ~Modulus{0});
  for (const char* bad : {"", "0", "1", "18446744073709551617", "99999999999999999999999", "-5", "7x", " 7"})
    EXPECT_FALSE(ParseModulus(bad)) << bad;
}

TEST(ResiduesTest, ARangeNarrowerThanTheModuliFixesTheCount) {
  const CountRange wide{"0", kBig};
  const CountRange narrow{"27478778338000000000000000000000000000000", "27478778339000000000000000000000000000000"};
  std::vector<Congruence> c;
  for (int i = 0; i < 3; ++i) c.push_back(Congruence{ModulusAt(i), Mod(kBig, ModulusAt(i))});
  // 2^64 alone cannot tell numbers 10^30 apart; with a prime it can.
  EXPECT_FALSE(ModuliFix({c[0]}, narrow));
  EXPECT_TRUE(ModuliFix({c[0], c[1]}, narrow));
  EXPECT_EQ(JoinResidues({c[0], c[1]}, narrow), kBig);
  // From 0 the count needs all its 135 bits: three moduli.
  EXPECT_FALSE(ModuliFix({c[0], c[1]}, wide));
  EXPECT_EQ(RangeBits(wide), 135);
  EXPECT_EQ(JoinResidues(c, wide), kBig);
  // Residues that no number in the range has.
  EXPECT_EQ(JoinResidues({c[0], Congruence{c[1].M, c[1].Residue + 1}}, narrow), std::nullopt);
}

TEST(ResiduesTest, AFloatingSumGivesARangeAroundItself) {
  // No rounding: the range is the number itself.
  CountRange r = RangeOf(1e15, 0, 0, true);
  EXPECT_EQ(r.Low, "1000000000000000");
  EXPECT_EQ(r.High, "1000000000000000");
  // 3 * 2^100 after 1000 roundings: within 1000 * 2^-52 of it either way.
  r = RangeOf(3.0, 100, 1000, true);
  const CountRange three{"3802951800684688204490109616128", "3802951800684688204490109616128"};
  EXPECT_LT(r.Low.size() == three.Low.size() ? r.Low.compare(three.Low) : 0, 0);
  EXPECT_GT(r.High.compare(three.High), 0);
  EXPECT_EQ(RangeBits(r), 61);  // 2 * 3 * 1000 * 2^48 is about 2^60.6
  // A sum with lifted values bounds the count only from above.
  r = RangeOf(3.0, 100, 1000, false);
  EXPECT_EQ(r.Low, "0");
  EXPECT_EQ(RangeOf(0.0, 0, 5, true).High, "0");
}

TEST(ResiduesTest, ALineIsWrittenAndReadBack) {
  const ResidueLine line = LineOf(kBig, 1, CountRange{"27478778338807945303765092195000000000000",
                                                      "27478778338807945303765092196000000000000"});
  const std::string text = FormatResidueLine(line);
  EXPECT_EQ(text.rfind("residue: 17 x 17 mod 18446744073709551557 = ", 0), 0u) << text;
  const auto back = ParseResidueLine(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Rows, 17);
  EXPECT_EQ(back->Value.M, line.Value.M);
  EXPECT_EQ(back->Value.Residue, line.Value.Residue);
  EXPECT_EQ(back->Range.Low, line.Range.Low);
  EXPECT_EQ(back->Range.High, line.Range.High);
  const std::vector<std::string> kBad = {"count: 5",
                                         text.substr(0, text.size() - 1),
                                         text + " more",
                                         "residue: 3 x 3 mod 7 = 7 (count from 0 to 9)",
                                         "residue: 3 x 3 mod 1 = 0 (count from 0 to 9)",
                                         "residue: 3 x 3 mod 7 = 2 (count from 9 to 0)"};
  for (const std::string& bad : kBad) EXPECT_FALSE(ParseResidueLine(bad)) << bad;
}

TEST(ResiduesTest, CombiningLinesGivesTheCountOrSaysWhyNot) {
  const CountRange range{"0", "30000000000000000000000000000000000000000"};
  std::vector<ResidueLine> lines;
  for (int i = 0; i < 3; ++i) lines.push_back(LineOf(kBig, i, range));
  lines.push_back(lines[1]);  // a job run twice
  EXPECT_EQ(CombineResidueLines(lines), kBig);

  auto failure = [](const std::vector<ResidueLine>& l) {
    try {
      CombineResidueLines(l);
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_NE(failure({lines[0], lines[1]}).find("cannot fix the count of 17 x 17"), std::string::npos);
  EXPECT_NE(failure({lines[0], lines[1]}).find("--moduli"), std::string::npos);
  ResidueLine other = lines[2];
  other.Columns = 16;
  EXPECT_NE(failure({lines[0], other}).find("different grids"), std::string::npos);
  ResidueLine wrong = lines[1];
  wrong.Value.Residue += 1;
  EXPECT_NE(failure({lines[0], lines[1], wrong}).find("disagree"), std::string::npos);
  ResidueLine shared{17, 17, Congruence{6, 0}, range};
  ResidueLine shared2{17, 17, Congruence{4, 0}, range};
  EXPECT_NE(failure({lines[0], shared, shared2}).find("share a factor"), std::string::npos);
  EXPECT_NE(failure({}).find("no residues"), std::string::npos);
}

}  // namespace
}  // namespace zenkora
