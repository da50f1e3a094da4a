/*
 * Pins down the recursive search: its level counts, its paths and their order, its agreement with
 * the counter search, the state it leaves and how it stops. The first four tests go through Solve,
 * which sets up a fresh SearchState and returns the paths a RecordingSink collected. The last two
 * build state and sink themselves, because one inspects the state afterwards and the other makes
 * the sink ask for a stop.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "search/Searches.h"
#include "tests/fakes/RecordingSink.h"

namespace zenkora {
namespace {

using fakes::RecordingSink;
using Moves = std::vector<std::string>;

Moves Solve(int rows, int columns, bool counter, RunTally* tally = nullptr,
          bool deadEnd = true) {
  SearchState s;
  // The setter takes item indexes, not sides: a side of 4 is index 2.
  SetSearchParameters(s, ItemIndexOfSide(rows), ItemIndexOfSide(columns));
  RecordingSink sink;
  // deadEnd reaches only the recursive search; with counter set it has no effect.
  RunTally t = counter ? CounterSearch(s, sink) : RecursiveSearch(s, sink, RecursiveOptions{deadEnd});
  if (tally) *tally = t;
  return sink.paths;
}

TEST(RecursiveSearchTest, EntersTheKnownNumberOfLevelsWithAndWithoutTheDeadEndTest) {
  struct Case {
    int rows, columns, solutions;
    std::uint64_t levels, levelsWithoutTest;
  } cases[] = {
      {2, 2, 2, 4, 4},         {2, 3, 1, 17, 17},       {2, 4, 4, 38, 38},
      {3, 3, 2, 78, 78},       {3, 4, 4, 307, 308},     {4, 3, 4, 307, 308},
      {3, 5, 8, 1129, 1136},   {3, 6, 16, 4003, 4036},  {4, 4, 32, 2102, 2102},
      {4, 5, 20, 13363, 13590}, {1, 5, 1, 4, 4},        {1, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    RunTally with, without;
    const Moves a = Solve(c.rows, c.columns, false, &with, true);
    const Moves b = Solve(c.rows, c.columns, false, &without, false);
    EXPECT_EQ(a.size(), static_cast<size_t>(c.solutions));
    // On 3 x 4 the dead-end test saves one level, 307 against 308; on 4 x 4 it saves none.
    EXPECT_EQ(with.Steps, c.levels);
    EXPECT_EQ(without.Steps, c.levelsWithoutTest);
    // The dead-end rules spare levels but never change the solutions.
    EXPECT_EQ(a, b);
  }
}

TEST(RecursiveSearchTest, FindsTheSameSolutionsAsTheCounterSearch) {
  for (int rows = 1; rows <= 5; ++rows) {
    for (int columns = 1; columns <= 5; ++columns) {
      SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
      Moves a = Solve(rows, columns, true);
      Moves b = Solve(rows, columns, false);
      // The two searches can list the same paths in different orders, so both lists are sorted and
      // only their contents compared.
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b);
      EXPECT_FALSE(a.empty());
    }
  }
  EXPECT_EQ(Solve(4, 6, false).size(), 256u);
  EXPECT_EQ(Solve(5, 6, false).size(), 378u);
}

TEST(RecursiveSearchTest, TriesRightDownLeftUpAtEveryPoint) {
  struct Case {
    int rows, columns;
    Moves first;
    std::string last;
  } cases[] = {
      {2, 2, {"RD", "DR"}, "DR"},
      {3, 3, {"RRDLLDRR", "DDRUURDD"}, "DDRUURDD"},
      {2, 4, {"RDRURD", "DRRURD", "DRURRD", "DRURDR"}, "DRURDR"},
      {3, 4, {"RRRDLLLDRRR", "RDLDRRUURDD", "DDRRULURRDD", "DDRUURRDLDR"}, "DDRUURRDLDR"},
      {4, 4, {"RRRDDLLULDDRRR", "RRRDDLULDLDRRR", "RRRDDLULLDRDRR"}, "DDDRUUURDRDLDR"},
      {5, 5,
       {"RRRRDDDLLLURRULLLDDDRRRR", "RRRRDDDLLURULLLDRDLDRRRR", "RRRRDDDLUULDDLUULDDDRRRR"},
       "DDDDRUUUURDDDDRUUUURDDDD"},
      {5, 1, {"DDDD"}, "DDDD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    const Moves got = Solve(c.rows, c.columns, false);
    // Has to end the test on failure: the next line forms begin() + first.size(), which is
    // undefined when fewer paths came back.
    ASSERT_GE(got.size(), c.first.size());
    EXPECT_EQ(Moves(got.begin(), got.begin() + c.first.size()), c.first);
    EXPECT_EQ(got.back(), c.last);
  }
}

TEST(RecursiveSearchTest, DepartsFromTheCounterOrderAtThe13thSolutionOf4x5) {
  const Moves counter = Solve(4, 5, true);
  const Moves recursive = Solve(4, 5, false);
  ASSERT_EQ(recursive.size(), 20u);
  EXPECT_EQ(Moves(recursive.begin(), recursive.begin() + 12),
            Moves(counter.begin(), counter.begin() + 12));
  // Index 12 is the 13th path, the first after the twelve that agree.
  EXPECT_EQ(recursive[12], "DDDRRRULLUURDRURDDD");
  EXPECT_NE(counter[12], recursive[12]);
}

TEST(RecursiveSearchTest, LeavesTheSharedPathAsResetAndTheDigitsUntouched) {
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(3), ItemIndexOfSide(5));
  // Leftovers of an earlier use: a coordinate and a mark that the search has to clear, and digits
  // that it must leave alone.
  s.PathX[7] = 5;
  s.Visited[2][2] = 1;
  s.Digits.fill(2);
  RecordingSink sink;
  RecursiveSearch(s, sink);
  EXPECT_EQ(sink.paths.size(), 8u);
  for (int i = 0; i < kMaxPoints; ++i) {
    ASSERT_EQ(s.Digits[i], 2);
    ASSERT_EQ(s.PathX[i], 0);
    ASSERT_EQ(s.PathY[i], 0);
  }
  int marks = 0;
  for (auto& column : s.Visited)
    for (int m : column) marks += m;
  // A sum of 1 together with the mark at (0, 0) shows that the one set at [2][2] is gone.
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(s.Visited[0][0], 1);
}

TEST(RecursiveSearchTest, StopsWhenTheSinkAsksWithoutEnteringAnotherLevel) {
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(5), ItemIndexOfSide(5));
  RecordingSink sink;
  sink.stopWhen = [](const RunProgress& p) { return p.Steps >= kKeepAliveInterval; };
  const RunTally tally = RecursiveSearch(s, sink);
  EXPECT_TRUE(tally.Stopped);
  // Exactly one interval: the stop came at the first progress report and no level was entered
  // after it.
  EXPECT_EQ(tally.Steps, kKeepAliveInterval);
  EXPECT_EQ(sink.progress.size(), 1u);
  EXPECT_LT(sink.paths.size(), 104u);
}

}  // namespace
}  // namespace zenkora
