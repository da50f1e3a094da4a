#include "search/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace zenkora {
namespace {

// A path count's width.
using Wide = unsigned __int128;

// Parses a decimal text into a Wide, so that the table below can hold
// values longer than any integer literal.
Wide FromDecimal(const std::string& text) {
  Wide n = 0;
  for (char ch : text) n = n * 10 + static_cast<unsigned>(ch - '0');
  return n;
}

TEST(NumberTextTest, DecimalTextIsPlainOrGroupedByThousands) {
  const Wide big = FromDecimal("1998903003325610328086958408");  // above 2^64
  const Wide all = ~Wide{0};
  const struct {
    Wide n;
    const char* plain;
    const char* grouped;
  } kCases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1000", "1,000"},
      {2688307514u, "2688307514", "2,688,307,514"},
      {Wide{1} << 64, "18446744073709551616", "18,446,744,073,709,551,616"},
      {big, "1998903003325610328086958408", "1,998,903,003,325,610,328,086,958,408"},
      {all, "340282366920938463463374607431768211455",
       "340,282,366,920,938,463,463,374,607,431,768,211,455"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ToDecimal(c.n), c.plain);
    EXPECT_EQ(ToGroupedDecimal(c.n), c.grouped);
  }
}

}  // namespace
}  // namespace zenkora
