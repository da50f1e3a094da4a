/*
 * Pins the digit grouping and the caption text made from a RunStatus, for ended runs in a table
 * and for one still running.
 */
#include "app/RunStatus.h"

#include <gtest/gtest.h>

namespace zenkora {
namespace {

TEST(RunStatusTest, GroupsDigitsByThreesUpTo128Bits) {
  // The last two values need more than 64 bits: 2^64 and the largest 128-bit number.
  const struct {
    PathTotal n;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {2688307514u, "2,688,307,514"},
      {PathTotal{1} << 64, "18,446,744,073,709,551,616"},
      {~PathTotal{0}, "340,282,366,920,938,463,463,374,607,431,768,211,455"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupDigits(c.n), c.text);
}

TEST(RunStatusTest, SaysWhatARunFoundOfTheTotalAndHowItEnded) {
  using Phase = RunStatus::Phase;
  // Shares have one decimal: 1234 of 111712 is 1.1%. Finding 5 of 2^70 reads as under 0.1%, while
  // finding none reads 0.0%. A complete run shows neither total nor share.
  const struct {
    Phase phase;
    int found;
    std::optional<PathTotal> total;
    // Decides the text in the rows without a total: either the total is still being counted, or it
    // is not mentioned.
    bool counting;
    const char* text;
  } cases[] = {
      {Phase::Stopped, 1234, 111712, false, "中止 · 解 1,234 / 111,712 (1.1%)"},
      {Phase::Stopped, 3, std::nullopt, true, "中止 · 解 3 / 総数を計算中"},
      {Phase::Stopped, 3, std::nullopt, false, "中止 · 解 3"},
      {Phase::Stopped, 5, PathTotal{1} << 70, false, "中止 · 解 5 / 1,180,591,620,717,411,303,424 (0.1% 未満)"},
      {Phase::Stopped, 0, 104, false, "中止 · 解 0 / 104 (0.0%)"},
      {Phase::Complete, 111712, 111712, false, "完了 · 解 111,712"},
  };
  for (const auto& c : cases) {
    RunStatus s;
    s.phase = c.phase;
    s.found = c.found;
    s.total = c.total;
    s.counting = c.counting;
    EXPECT_EQ(StatusText(s).toStdString(), std::string("   —   ") + c.text);
  }
  // The phase keeps its default, which the expected text shows to be the running one.
  RunStatus running;
  running.seconds = 12;
  running.stepName = QString::fromUtf8("試行");
  running.steps = 1234567;
  running.found = 52;
  running.total = 104;
  EXPECT_EQ(StatusText(running).toStdString(),
            "   —   実行中 12 秒 · 試行 1,234,567 回 · 解 52 / 104 (50.0%) · Esc で中止");
}

}  // namespace
}  // namespace zenkora
