#include "app/status/StatusBarProgress.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace zenkora {
namespace {

using std::chrono::seconds;

const RunPace::Clock::time_point t0{seconds(500)};

TEST(StatusBarProgressTest, ARunShowsItsPathsOfTheTotalWithThePace) {
  QStatusBar bar;
  StatusBarProgress progress(bar);
  EXPECT_FALSE(progress.Shown());

  RunStatus s;
  s.found = 1234;
  s.total = 111712;
  RunPace pace(t0);
  pace.Note(t0 + seconds(10), 1234);
  progress.ShowRun(s, pace, s.total);
  EXPECT_TRUE(progress.Shown());
  // 123.4 paths a second leave 110,478 for 895 seconds.
  EXPECT_EQ(progress.Text().toStdString(),
            "解 1,234 / 111,712 [1%] 1.1% · 123.4 本/秒 · 経過 0:10 · 残り 14:55");

  // Before the total is known: the paths and the time gone, no bar.
  RunStatus early;
  early.found = 3;
  early.counting = true;
  progress.ShowRun(early, pace, std::nullopt);
  EXPECT_EQ(progress.Text().toStdString(), "解 3 · 総数を計算中 経過 0:10");
  EXPECT_TRUE(progress.Bar()->isHidden());

  // Nothing found yet: no time left to tell.
  RunPace still(t0);
  still.Note(t0 + seconds(2), 0);
  RunStatus none;
  none.total = PathCount{1} << 100;
  progress.ShowRun(none, still, none.total);
  EXPECT_EQ(progress.Text().toStdString(),
            "解 0 / 1,267,650,600,228,229,401,496,703,205,376 [0%] 0.0% · 0.0 本/秒 · 経過 0:02 · "
            "残り —");

  progress.Hide();
  EXPECT_FALSE(progress.Shown());
}

TEST(StatusBarProgressTest, RandomPathsShowTheirDrawsOfThoseAskedFor) {
  QStatusBar bar;
  StatusBarProgress progress(bar);
  RunStatus s;
  s.found = 500;
  s.seed = 7;
  RunPace pace(t0);
  pace.Note(t0 + seconds(4), 500);
  progress.ShowRun(s, pace, PathCount{1000});
  EXPECT_EQ(progress.Text().toStdString(),
            "抽選 500 / 1,000 本 [50%] 50.0% · 125.0 本/秒 · 経過 0:04 · 残り 0:04");
}

TEST(StatusBarProgressTest, WorkInCellsShowsTheCellOfAll) {
  QStatusBar bar;
  StatusBarProgress progress(bar);
  progress.ShowCells(QString::fromUtf8("準備中"), 225, 450, 3.2);
  EXPECT_EQ(progress.Text().toStdString(), "準備中 · セル 225 / 450 [50%] 経過 0:03");
  EXPECT_FALSE(progress.StopButton()->isHidden());
  // Before the count tells how many cells: no bar.
  progress.ShowCells(QString::fromUtf8("16 × 16 の経路を数えています"), 0, 0, 0);
  EXPECT_TRUE(progress.Bar()->isHidden());
}

}  // namespace
}  // namespace zenkora
