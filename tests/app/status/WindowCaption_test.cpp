#include "app/status/WindowCaption.h"

#include <gtest/gtest.h>

namespace zenkora {
namespace {

TEST(WindowCaptionTest, SaysWhatARunFoundOfTheTotalAndHowItEnded) {
  using Phase = RunStatus::Phase;
  const struct {
    Phase phase;
    std::int64_t found;
    std::optional<PathCount> total;
    bool counting;
    const char* text;
  } cases[] = {
      {Phase::Stopped, 1234, 111712, false, "中止 · 解 1,234 / 111,712 (1.1%)"},
      {Phase::Stopped, 3, std::nullopt, true, "中止 · 解 3 / 総数を計算中"},
      {Phase::Stopped, 3, std::nullopt, false, "中止 · 解 3"},
      {Phase::Stopped, 5, PathCount{1} << 70, false, "中止 · 解 5 / 1,180,591,620,717,411,303,424 (0.1% 未満)"},
      {Phase::Stopped, 0, 104, false, "中止 · 解 0 / 104 (0.0%)"},
      {Phase::Complete, 111712, 111712, false, "完了 · 解 111,712"},
      // Past 2^31, as a 9 x 9 run goes.
      {Phase::Complete, 2688307514, 2688307514u, false, "完了 · 解 2,688,307,514"},
      {Phase::Stopped, 2147483648, 2688307514u, false,
       "中止 · 解 2,147,483,648 / 2,688,307,514 (79.9%)"},
      // An error ended it: the caption says so rather than that Esc did.
      {Phase::Failed, 12, 104, false, "エラーで中断 · 解 12 / 104 (11.5%)"},
  };
  for (const auto& c : cases) {
    RunStatus s;
    s.phase = c.phase;
    s.found = c.found;
    s.total = c.total;
    s.counting = c.counting;
    EXPECT_EQ(CaptionText(s).toStdString(), std::string("   —   ") + c.text);
  }
  RunStatus running;
  running.seconds = 12;
  running.stepName = QString::fromUtf8("試行");
  running.steps = 1234567;
  running.found = 52;
  running.total = 104;
  EXPECT_EQ(CaptionText(running).toStdString(),
            "   —   実行中 12 秒 · 試行 1,234,567 回 · 解 52 / 104 (50.0%) · Esc で中止");
}

TEST(WindowCaptionTest, SaysHowManyRandomPathsWereDrawnOfHowManyAndTheSeed) {
  using Phase = RunStatus::Phase;
  const struct {
    Phase phase;
    std::int64_t found;
    std::optional<PathCount> total;
    const char* text;
  } cases[] = {
      {Phase::Running, 1024, std::nullopt, "実行中 3 秒 · 抽選 1,024 本 · シード 18446744073709551615 · Esc で中止"},
      {Phase::Stopped, 0, std::nullopt, "中止 · 抽選 0 本 · シード 18446744073709551615"},
      {Phase::Stopped, 64, 104, "中止 · 抽選 64 本 (全 104 本から) · シード 18446744073709551615"},
      // More draws than paths: a draw may repeat one.
      {Phase::Complete, 200, 104, "完了 · 抽選 200 本 (全 104 本から) · シード 18446744073709551615"},
      {Phase::Failed, 0, std::nullopt, "エラーで中断 · 抽選 0 本 · シード 18446744073709551615"},
  };
  for (const auto& c : cases) {
    RunStatus s;
    s.phase = c.phase;
    s.seconds = 3;
    s.found = c.found;
    s.total = c.total;
    s.seed = ~std::uint64_t{0};  // all 64 bits, none lost on the way to text
    EXPECT_EQ(CaptionText(s).toStdString(), std::string("   —   ") + c.text);
  }
}

}  // namespace
}  // namespace zenkora
