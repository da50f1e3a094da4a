#include "output/LongRun.h"

#include <gtest/gtest.h>

namespace zenkora {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const RunPace::Clock::time_point t0{seconds(100)};

TEST(LongRunTest, ALongRunIsToldOnceItHasGoneASecondWithARate) {
  LongRunJudge judge(111712);
  RunPace pace(t0);
  pace.Note(t0 + milliseconds(500), 100);
  EXPECT_EQ(judge.Long(pace), std::nullopt) << "half a second is too early";
  // Nothing found yet: no rate to judge by, however long it has gone.
  LongRunJudge none(111712);
  RunPace still(t0);
  still.Note(t0 + seconds(30), 0);
  EXPECT_EQ(none.Long(still), std::nullopt);

  pace.Note(t0 + seconds(2), 32);
  // 32 paths in 2 s: the other 111680 at 16 a second take 6980 s more.
  EXPECT_DOUBLE_EQ(judge.Long(pace).value_or(0), 6982);
  pace.Note(t0 + seconds(3), 48);
  EXPECT_EQ(judge.Long(pace), std::nullopt) << "told twice";
}

// The first paths of a run often come in a burst: the run is judged again
// as its rate settles, for two rate windows from its first rate.
TEST(LongRunTest, ARunIsJudgedUntilItsRateHasSettled) {
  LongRunJudge judge(15000);
  RunPace pace(t0);
  pace.Note(t0 + seconds(30), 0);  // no rate for half a minute
  EXPECT_EQ(judge.Long(pace), std::nullopt);
  pace.Note(t0 + seconds(31), 10000);  // a burst: 46.5 s in all at its rate
  EXPECT_EQ(judge.Long(pace), std::nullopt);
  // 14 paths in the 14 s since: the other 4986 at 1 a second.
  pace.Note(t0 + seconds(45), 10014);
  EXPECT_DOUBLE_EQ(judge.Long(pace).value_or(0), 45 + 4986);

  // Judged no longer once settled, told or not.
  LongRunJudge steady(20000);
  RunPace quick(t0);
  quick.Note(t0 + seconds(2), 10000);
  EXPECT_EQ(steady.Long(quick), std::nullopt);  // 4 s in all
  quick.Note(t0 + seconds(23), 10001);
  EXPECT_EQ(steady.Long(quick), std::nullopt) << "judged 21 s after the first rate";
}

TEST(LongRunTest, AShortRunIsNotTold) {
  LongRunJudge judge(1000);
  RunPace pace(t0);
  pace.Note(t0 + seconds(4), 200);  // 20 s in all
  EXPECT_EQ(judge.Long(pace), std::nullopt);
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
