/*
 * Checks how an error message is built and how a thrown object is turned into one. The first test
 * compares the filled-in text with the pattern and values kept beside it, then runs FillIn over a
 * table of patterns. The second throws each kind of object through Reported, which catches it and
 * asks CurrentError for the message to show.
 */
#include "search/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace zenkora {
namespace {

TEST(ExceptionTest, FillsInItsPatternAndKeepsThePatternAndValuesApart) {
  const Exception e("Grid size %1 x %2 is outside 1 x 1 to %3 x %3.", 17, 2, 16);
  // %3 appears twice and gives 16 both times, since a placeholder picks its value by number, not
  // by turn.
  EXPECT_STREQ(e.what(), "Grid size 17 x 2 is outside 1 x 1 to 16 x 16.");
  EXPECT_EQ(e.Pattern(), "Grid size %1 x %2 is outside 1 x 1 to %3 x %3.");
  EXPECT_EQ(e.Arguments(), (std::vector<std::string>{"17", "2", "16"}));

  const struct {
    const char* pattern;
    std::vector<std::string> arguments;
    const char* text;
  } cases[] = {
      {"no parts", {}, "no parts"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      // A value is not searched for placeholders in its turn.
      {"cannot write %1: %2", {"a%2.png", "Disk full"}, "cannot write a%2.png: Disk full"},
      // A placeholder without its value, and any other %, stay.
      {"50% of %1, then %3 and %", {"x"}, "50% of x, then %3 and %"},
      {"%1%1", {"ab"}, "abab"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillIn(c.pattern, c.arguments), c.text) << c.pattern;
}

// What a boundary makes of a thrown object.
std::string Reported(const std::function<void()>& fault, const std::string& doing) {
  try {
    fault();
  } catch (...) {
    // CurrentError is handed only the activity, not the exception, so it has to be called inside
    // the handler, while there still is a current exception to examine.
    return CurrentError(doing).what();
  }
  // Matches no message in the table, so a fault that returns normally fails its row.
  return "nothing was thrown";
}

TEST(ExceptionTest, ABoundaryKeepsEveryMessageAndNamesWhatRanOutOfMemory) {
  const struct {
    const char* name;
    std::function<void()> fault;
    // When empty, the "while" clause is dropped: "Not enough memory." against "Not enough memory
    // while counting."
    const char* doing;
    const char* message;
  } cases[] = {
      {"the program's error", [] { throw Exception("cannot write %1", "x.png"); }, "saving",
       "cannot write x.png"},
      {"out of memory", [] { throw std::bad_alloc(); }, "drawing random paths on the 15 x 15 grid",
       "Not enough memory while drawing random paths on the 15 x 15 grid."},
      {"out of memory, nothing said", [] { throw std::bad_alloc(); }, "", "Not enough memory."},
      {"an array too long", [] { throw std::bad_array_new_length(); }, "counting",
       "Not enough memory while counting."},
      {"the standard library", [] { throw std::runtime_error("Resource temporarily unavailable"); },
       "counting", "Resource temporarily unavailable"},
      // Never an empty message.
      {"an empty message", [] { throw std::runtime_error(""); }, "counting",
       "An unexpected error occurred while counting."},
      {"an empty error of the program's", [] { throw Exception(""); }, "counting",
       "An unexpected error occurred while counting."},
      {"not an exception", [] { throw 42; }, "", "An unexpected error occurred."},
  };
  for (const auto& c : cases) EXPECT_EQ(Reported(c.fault, c.doing), c.message) << c.name;
}

}  // namespace
}  // namespace zenkora
