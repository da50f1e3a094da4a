#include "output/RunPace.h"

#include <gtest/gtest.h>

namespace zenkora {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The moments of a run, from a clock the test turns by hand.
const RunPace::Clock::time_point t0{seconds(1000)};

TEST(RunPaceTest, ARunAtASteadyPaceTellsItsRateShareAndTimeLeft) {
  RunPace pace(t0);
  EXPECT_EQ(pace.Rate(), 0);
  EXPECT_EQ(pace.SecondsLeft(1000), std::nullopt) << "no rate yet";
  for (int s = 1; s <= 4; ++s) pace.Note(t0 + seconds(s), 50 * s);
  EXPECT_DOUBLE_EQ(pace.Seconds(), 4);
  EXPECT_DOUBLE_EQ(pace.Rate(), 50);
  EXPECT_DOUBLE_EQ(*pace.Percent(1000), 20);
  EXPECT_DOUBLE_EQ(*pace.SecondsLeft(1000), 16);
  // No total, no share; a total reached leaves nothing to wait for.
  EXPECT_EQ(pace.Percent(0), std::nullopt);
  EXPECT_EQ(pace.SecondsLeft(150), 0.0);
}

TEST(RunPaceTest, TheRateFollowsTheLastTenSecondsOfARunThatSlowsDown) {
  RunPace pace(t0);
  // A minute at 1000 a second, then half a minute at 10 a second.
  std::uint64_t done = 0;
  for (int s = 1; s <= 60; ++s) pace.Note(t0 + seconds(s), done += 1000);
  EXPECT_DOUBLE_EQ(pace.Rate(), 1000);
  for (int s = 61; s <= 90; ++s) pace.Note(t0 + seconds(s), done += 10);
  EXPECT_DOUBLE_EQ(pace.Rate(), 10);
  EXPECT_DOUBLE_EQ(pace.Seconds(), 90);
  EXPECT_DOUBLE_EQ(*pace.SecondsLeft(static_cast<double>(done) + 500), 50);
  // Notes a tenth of a second apart keep the window whole: the rate over
  // the ten and a half seconds since the note of second 80, not over the
  // last tenth, which found nothing.
  for (int k = 1; k <= 5; ++k) pace.Note(t0 + seconds(90) + milliseconds(100 * k), done);
  EXPECT_NEAR(pace.Rate(), 100 / 10.5, 1e-9);
}

TEST(RunPaceTest, ARunThatFindsNothingHasNoTimeLeft) {
  RunPace pace(t0);
  pace.Note(t0 + seconds(30), 0);
  EXPECT_EQ(pace.Rate(), 0);
  EXPECT_EQ(pace.SecondsLeft(111712), std::nullopt);
  EXPECT_DOUBLE_EQ(*pace.Percent(111712), 0);
}

TEST(RunPaceTest, SpansReadAsClockTimesThenDaysThenYears) {
  const SpanWords words{"%1 days", "%1 years", "over %1 years"};
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0:00"},
      {7.4, "0:07"},
      {59.6, "1:00"},
      {3723, "1:02:03"},
      {100 * 3600.0 - 1, "99:59:59"},
      {100 * 3600.0, "4 days"},
      {999 * 86400.0, "999 days"},
      {1000 * 86400.0, "2 years"},
      {1e12, "over 1000 years"},
      {1e300, "over 1000 years"},
      {-5, "0:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpanText(c.seconds, words), c.text) << c.seconds;
}

}  // namespace
}  // namespace zenkora
