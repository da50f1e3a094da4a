#include "output/LongRun.h"

#include <gtest/gtest.h>

namespace zenkora {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const RunPace::Clock::time_point t0{seconds(100)};

TEST(LongRunTest, ARunIsJudgedOnceItHasGoneASecondWithARate) {
  LongRunJudge judge(111712);
  RunPace pace(t0);
  pace.Note(t0 + milliseconds(500), 100);
  EXPECT_EQ(judge.Expected(pace), std::nullopt) << "half a second is too early";
  // Nothing found yet: no rate to judge by, however long it has gone.
  LongRunJudge none(111712);
  RunPace still(t0);
  still.Note(t0 + seconds(30), 0);
  EXPECT_EQ(none.Expected(still), std::nullopt);

  pace.Note(t0 + seconds(2), 32);
  // 32 paths in 2 s: the other 111680 at 16 a second take 6980 s more.
  EXPECT_DOUBLE_EQ(judge.Expected(pace).value_or(0), 6982);
  pace.Note(t0 + seconds(3), 48);
  EXPECT_EQ(judge.Expected(pace), std::nullopt) << "judged twice";
}

TEST(LongRunTest, TheExpectedTimeCountsFromTheStartAtTheRunsRate) {
  LongRunJudge judge(1000);
  RunPace pace(t0);
  pace.Note(t0 + seconds(4), 200);
  EXPECT_DOUBLE_EQ(*judge.Expected(pace), 20);
}

TEST(LongRunTest, SpansAreRoughFiguresNeverOfOneUnit) {
  const struct {
    double seconds;
    const char* words;
  } cases[] = {
      {0.0, "0.1 seconds"},     {0.067, "0.1 seconds"},  {3.74, "3.7 seconds"},
      {9.96, "10 seconds"},     {89, "89 seconds"},      {90, "2 minutes"},
      {4000, "67 minutes"},     {5400, "2 hours"},       {7000, "2 hours"},
      {86400 * 1.4, "34 hours"}, {86400 * 150, "150 days"}, {86400 * 365.25 * 40, "40 years"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoughSpan(c.seconds), c.words) << c.seconds;
}

TEST(LongRunTest, TheWordsNameTheFasterSearchWhenThereIsOne) {
  EXPECT_EQ(LongRunText(7, 7, "the counter search", 7000, "--search fast", 0.067),
            "On 7 x 7, the counter search takes about 2 hours; --search fast lists the same "
            "paths in 0.1 seconds.");
  EXPECT_EQ(LongRunText(9, 9, "the fast search", 1500), "On 9 x 9, the fast search takes about 25 minutes.");
}

}  // namespace
}  // namespace zenkora
