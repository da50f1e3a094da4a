#include <gtest/gtest.h>

#include "search/Searches.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora {
namespace {

using testing::FakeHost;
using Moves = std::vector<std::string>;

TEST(CounterSearchTest, CountsEverySolutionOfTheKnownGrids) {
  struct Case {
    int rows, columns, solutions;
    std::uint64_t replays;  // 0 where no figure is known
  } cases[] = {
      {2, 2, 2, 10}, {2, 3, 1, 46}, {3, 2, 1, 0},  {2, 4, 4, 0},  {2, 5, 1, 0},
      {2, 6, 6, 0},  {2, 7, 1, 0},  {3, 3, 2, 214}, {3, 4, 4, 877}, {3, 5, 8, 0},
      {3, 6, 16, 0}, {4, 4, 32, 0}, {4, 5, 20, 0},  {4, 6, 256, 0}, {5, 5, 104, 0},
      {1, 5, 1, 0},  {5, 1, 1, 0},  {1, 2, 1, 4},  {2, 1, 1, 4},  {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    SearchState s;
    FakeHost host(c.rows, c.columns);
    const RunTally tally = RunCounterSearch(s, host);
    EXPECT_EQ(s.SolutionCount, c.solutions);
    EXPECT_EQ(host.su.text, std::to_string(c.solutions));
    EXPECT_EQ(host.solutions.size(), static_cast<size_t>(c.solutions));
    EXPECT_FALSE(tally.Stopped);
    if (c.replays != 0) {
      EXPECT_EQ(tally.Steps, c.replays);
    }
  }
}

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
    SearchState s;
    FakeHost host(c.rows, c.columns);
    RunCounterSearch(s, host);
    ASSERT_GE(host.solutions.size(), c.first.size());
    EXPECT_EQ(Moves(host.solutions.begin(), host.solutions.begin() + c.first.size()), c.first);
    EXPECT_EQ(host.solutions.back(), c.last);
  }
}

TEST(CounterSearchTest, LeavesTheCounterAtOverflowAndThePathOfTheLastReplay) {
  SearchState s;
  s.Digits.fill(2);
  FakeHost host(3, 4);
  RunCounterSearch(s, host);
  EXPECT_EQ(s.Digits[0], 4);
  for (int i = 1; i < kMaxPoints; ++i) ASSERT_EQ(s.Digits[i], 0) << i;
  // The last replay starts with an impossible move left: only the start cell.
  int marks = 0;
  for (auto& column : s.Visited)
    for (int m : column) marks += m;
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(s.PageIndex, 0);
}

TEST(CounterSearchTest, StopsWhenTheHostAsksAndFinishesLikeAnExhaustedRun) {
  SearchState s;
  FakeHost host(4, 5);
  host.stopWhen = [](const RunProgress& p) { return p.Steps >= 2 * kKeepAliveInterval; };
  const RunTally tally = RunCounterSearch(s, host);
  EXPECT_TRUE(tally.Stopped);
  EXPECT_EQ(tally.Steps, 2 * kKeepAliveInterval);
  EXPECT_EQ(host.keepAlives, 2);
  EXPECT_EQ(host.su.text, s.SolutionCount == 0 ? "" : std::to_string(s.SolutionCount));
  EXPECT_EQ(host.image.height, s.TileHeight * ((s.SolutionCount - 1) / 7 + 1) + 60);
}

}  // namespace
}  // namespace zenkora
