/*
 * Runs CounterSearch on small grids and compares what reaches a RecordingSink, the returned tally
 * and the state left in the SearchState with known results. GridState has to prepare the record
 * first, because the search takes the grid's size from it. Paths are strings of R, U, D and L from
 * the top-left cell to the bottom-right one.
 */
#include <gtest/gtest.h>

#include "search/Searches.h"
#include "tests/fakes/RecordingSink.h"

namespace zenkora {
namespace {

using fakes::RecordingSink;
using Moves = std::vector<std::string>;

// The record set up for a rows x columns grid, as the boxes would give it.
SearchState GridState(int rows, int columns) {
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(rows), ItemIndexOfSide(columns));
  return s;
}

TEST(CounterSearchTest, CountsEverySolutionOfTheKnownGrids) {
  struct Case {
    int rows, columns, solutions;
    // Where it is given, the figure pins the amount of work too, so a change that finds the same
    // solutions in more or fewer replays still fails.
    std::uint64_t replays;  // 0 where no figure is known
  } cases[] = {
      {2, 2, 2, 10}, {2, 3, 1, 46}, {3, 2, 1, 0},  {2, 4, 4, 0},  {2, 5, 1, 0},
      {2, 6, 6, 0},  {2, 7, 1, 0},  {3, 3, 2, 214}, {3, 4, 4, 877}, {3, 5, 8, 0},
      {3, 6, 16, 0}, {4, 4, 32, 0}, {4, 5, 20, 0},  {4, 6, 256, 0}, {5, 5, 104, 0},
      {1, 5, 1, 0},  {5, 1, 1, 0},  {1, 2, 1, 4},  {2, 1, 1, 4},  {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    SearchState s = GridState(c.rows, c.columns);
    RecordingSink sink;
    const RunTally tally = CounterSearch(s, sink);
    EXPECT_EQ(sink.paths.size(), static_cast<size_t>(c.solutions));
    EXPECT_FALSE(tally.Stopped);
    if (c.replays != 0) {
      EXPECT_EQ(tally.Steps, c.replays);
    }
  }
}

// A path need not take every cell. Opposite corners of a 4 x 4 grid are an even number of moves
// apart, but 16 cells would need 15, so its solutions have 14 moves and leave one cell out.
TEST(CounterSearchTest, ListsSolutionsInLexicographicOrderRightUpDownLeft) {
  struct Case {
    int rows, columns;
    Moves first;
    std::string last;
  } cases[] = {
      {2, 2, {"RD", "DR"}, "DR"},
      {3, 3, {"RRDLLDRR", "DDRUURDD"}, "DDRUURDD"},
      {3, 4, {"RRRDLLLDRRR", "RDLDRRUURDD", "DDRRULURRDD", "DDRUURRDLDR"}, "DDRUURRDLDR"},
      {4, 3, {"RRDDLULDDRR", "RRDLLDDRURD", "DRURDDLLDRR", "DDDRUUURDDD"}, "DDDRUUURDDD"},
      {2, 4, {"RDRURD", "DRRURD", "DRURRD", "DRURDR"}, "DRURDR"},
      {4, 4, {"RRRDDLULDLDRRR", "RRRDDLULLDRDRR", "RRRDDLULLDDRRR"}, "DDDRUUURDRDLDR"},
      {5, 5, {"RRRRDDDLUULDDLUULDDDRRRR"}, "DDDDRUUUURDDDDRUUUURDDDD"},
      {1, 5, {"RRRR"}, "RRRR"},
      {1, 1, {""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    SearchState s = GridState(c.rows, c.columns);
    RecordingSink sink;
    CounterSearch(s, sink);
    // Guards the range below, which would otherwise run past the end of a short list.
    ASSERT_GE(sink.paths.size(), c.first.size());
    EXPECT_EQ(Moves(sink.paths.begin(), sink.paths.begin() + c.first.size()), c.first);
    EXPECT_EQ(sink.paths.back(), c.last);
  }
}

TEST(CounterSearchTest, LeavesTheCounterAtOverflowAndThePathOfTheLastReplay) {
  SearchState s = GridState(3, 4);
  // Leftover values, so the zeros checked below must come from the search itself.
  s.Digits.fill(2);
  RecordingSink sink;
  CounterSearch(s, sink);
  // Digits 0 to 3 are the moves in the order right, up, down, left, and the first digit is the
  // most significant. Reaching 4 there means that every first move has been tried.
  EXPECT_EQ(s.Digits[0], 4);
  for (int i = 1; i < kMaxPoints; ++i) ASSERT_EQ(s.Digits[i], 0) << i;
  // The last replay starts with an impossible move left: only the start cell.
  int marks = 0;
  for (auto& column : s.Visited)
    for (int m : column) marks += m;
  EXPECT_EQ(marks, 1);
}

TEST(CounterSearchTest, StopsWhenTheSinkAsksAndReportsItsProgress) {
  SearchState s = GridState(4, 5);
  RecordingSink sink;
  sink.stopWhen = [](const RunProgress& p) { return p.Steps >= 2 * kKeepAliveInterval; };
  const RunTally tally = CounterSearch(s, sink);
  EXPECT_TRUE(tally.Stopped);
  // The exact count and the two reports show that the sink is asked once per interval and that no
  // replay follows its yes.
  EXPECT_EQ(tally.Steps, 2 * kKeepAliveInterval);
  EXPECT_EQ(sink.progress.size(), 2u);
  EXPECT_EQ(sink.progress.back().Solutions, static_cast<int>(sink.paths.size()));
  // The full 4 x 5 search finds 20, so this one did end early.
  EXPECT_LT(sink.paths.size(), 20u);
}

}  // namespace
}  // namespace zenkora
