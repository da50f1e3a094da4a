#include "search/MoveLetters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zenkora {
namespace {

PathArray Coordinates(const std::vector<int>& values) {
  PathArray a{};
  for (size_t i = 0; i < values.size(); ++i) a[i] = values[i];
  return a;
}

TEST(MoveLettersTest, NamesEachMoveByItsDirection) {
  struct Case {
    std::vector<int> x, y;
    std::string letters;
  } cases[] = {
      {{0}, {0}, ""},
      // The 3 x 3 grid's first path.
      {{0, 1, 2, 2, 1, 0, 0, 1, 2}, {0, 0, 0, 1, 1, 1, 2, 2, 2}, "RRDLLDRR"},
      {{0, 0, 1, 1, 0}, {0, 1, 1, 0, 0}, "DRUL"},
      // Not moves of a path: a step across names it whatever it does down,
      // and no step at all is '?'.
      {{0, 2, 2, 1, 1}, {0, 1, 1, -3, 4}, "R?LD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    const int moves = static_cast<int>(c.x.size()) - 1;
    EXPECT_EQ(MoveLetters(Coordinates(c.x), Coordinates(c.y), moves), c.letters);
  }
}

TEST(MoveLettersTest, AppendsToWhatTheTextAlreadyHolds) {
  std::string text = "RD\n";
  AppendMoveLetters(Coordinates({0, 1, 1}), Coordinates({0, 0, 1}), 2, text);
  EXPECT_EQ(text, "RD\nRD");
}

}  // namespace
}  // namespace zenkora
