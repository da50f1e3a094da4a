#include "app/dialogs/SizeBox.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/dialogs/TypedNumber.h"

namespace zenkora {
namespace {

TEST(SizeBoxTest, ATypedTextGivesTheSideItNamesOrNone) {
  const struct {
    const char* text;
    std::optional<int> side;
  } cases[] = {
      {"7", 7},
      {"16", 16},  // no item says 16; the number does
      {"1", 1},    // nor 1
      {"07", 7},
      {"７", 7},   // full-width, as a Japanese input method types
      {"１６", 16},
      {"1６", 16},
      {" 7", 7},
      {"7 ", 7},
      {"\t 7\u3000", 7},  // an ideographic space too
      {"", 16},            // the empty last item
      {"0", std::nullopt},
      {"17", std::nullopt},
      {"１７", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"-3", std::nullopt},
      {"+3", std::nullopt},
      {"3.0", std::nullopt},
      {"1 6", std::nullopt},
      {"abc", std::nullopt},
      {"7x", std::nullopt},
      {" ", std::nullopt},    // blanks name nothing, not the empty item
      {"٧", std::nullopt},   // other scripts' digits are not taken
      {"七", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SideOfText(QString::fromUtf8(c.text)), c.side) << '"' << c.text << '"';
}

TEST(SizeBoxTest, ATypedNumberStopsAtItsLargestWithoutOverflowing) {
  constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(TypedNumber("18446744073709551615", largest), largest);
  EXPECT_EQ(TypedNumber("１８４４６７４４０７３７０９５５１６１５", largest), largest);
  EXPECT_EQ(TypedNumber("18446744073709551616", largest), std::nullopt);
  EXPECT_EQ(TypedNumber("184467440737095516150", largest), std::nullopt);
  EXPECT_EQ(TypedNumber("0", largest), 0u);
  EXPECT_EQ(TypedNumber("", largest), std::nullopt);
  EXPECT_EQ(TypedNumber("5", 4), std::nullopt);
  EXPECT_EQ(TypedNumber("4", 4), 4u);
}

}  // namespace
}  // namespace zenkora
