#include "app/WindowRun.h"

#include <algorithm>

#include "app/Language.h"
#include "output/Commands.h"

namespace zenkora {

WindowRun::WindowRun(RunWindow& window, const SearchState& record, const Way& way, Total total)
    : ControlsHost(window.Controls()),
      end_{window},
      window_(window),
      record_(record),
      controls_(window.Controls()),
      lock_(window.Lock()),
      count_(controls_.SuEdit()),
      doing_(way.Doing),
      called_(way.Called),
      start_(Clock::now()),
      pace_(start_),
      printer_([this]() -> TPrinter& { return controls_.Printer(); }) {
  status_.stepName = TranslatedText(way.StepName);
  // Whoever lets the window paint during the run (its keep-alive, a wait
  // on the printer) lets it catch up first.
  lock_.SetCatchUp([this] { CatchUp(); });
  PathStore& paths = window.LastRun();
  paths.Clear();
  try {
    const GridSides sides = SidesInBoxes(controls_);
    status_.rows = sides.Rows;
    status_.columns = sides.Columns;
    paths.Reset(sides.Rows, sides.Columns);
    if (total == Total::Count) {
      const GridTotals::Total t = window.Totals().Ask(sides.Rows, sides.Columns);
      status_.total = t.total;
      status_.counting = t.counting;
    }
  } catch (const Exception&) {
    // The command itself refuses the size and says why.
  }
  window.Caption().Show(status_);
  window.Progress().ShowRun(status_, pace_, Whole());
  window.ScrollSheetToTop();
}

void WindowRun::Search(RunWindow& window, SearchState& record, const Way& way) {
  WindowRun run(window, record, way);
  run.Go([&] { return way.Run({record, run}).Tally; });
}

void WindowRun::DrawSamples(RunWindow& window, SearchState& record, int count,
                            std::uint64_t seed) {
  // The sampler counts the grid's paths as it weighs them, so the run
  // needs no count of its own.
  WindowRun run(window, record, kRandomPathsWay, Total::FromRun);
  run.SetSample(seed, count);
  run.Go([&] {
    const WayResult sample =
        kRandomPathsWay.Run({.State = record, .Host = run, .Samples = count, .Seed = seed});
    run.TotalFound(sample.Total);
    return sample.Tally;
  });
}

WindowRun::~WindowRun() {
  // Nothing may leave a destructor, which often runs as a run's error
  // (memory running out, say) leaves: a caption that cannot be written
  // stays as it was.
  try {
    CatchUp();
    ShowEnd();
  } catch (...) {
  }
}

void WindowRun::ShowEnd() {
  status_.found = record_.SolutionCount;
  status_.phase = failed_     ? RunStatus::Phase::Failed
                  : complete_ ? RunStatus::Phase::Complete
                              : RunStatus::Phase::Stopped;
  status_.printError = printer_.Failed();
  // A total still being counted beside is given up with the run, rather
  // than left to say 総数を計算中 after it.
  if (status_.counting && !PickUpTotal(window_.Totals(), status_)) {
    window_.Totals().GiveUp();
    status_.counting = false;
  }
  window_.Caption().Show(status_);
  window_.Progress().Hide();
  if (noticed_) window_.ShowNotice({});
}

void WindowRun::JudgeLength() {
  if (!called_ || !status_.total) return;
  if (!judge_) judge_.emplace(static_cast<double>(*status_.total));
  const std::optional<double> expected = judge_->Long(pace_);
  if (!expected) return;
  // The fast search names no faster one.
  const std::string words =
      called_ == kFastSearchWay.Called
          ? LongRunText(status_.rows, status_.columns, called_, *expected)
          : LongRunText(status_.rows, status_.columns, called_, *expected,
                        "the fast search (Ctrl+F)",
                        static_cast<double>(*status_.total) * kFastSecondsPerPath);
  window_.ShowNotice(TranslatedText(words));
  noticed_ = true;
}

void WindowRun::SetSample(std::uint64_t seed, int draws) {
  status_.seed = seed;
  draws_ = draws;
  window_.LastRun().SetSeed(seed);
  window_.Caption().Show(status_);
  window_.Progress().ShowRun(status_, pace_, Whole());
}

std::optional<PathCount> WindowRun::Whole() const {
  if (draws_) return static_cast<PathCount>(*draws_);
  return status_.total;
}

void WindowRun::TotalFound(PathCount total) {
  if (total == 0) return;
  status_.total = total;
  window_.Totals().Remember(status_.rows, status_.columns, total);
}

bool WindowRun::KeepAlive(const RunProgress& progress) {
  if (lock_.Due()) {
    // First, since the status bar's progress bar repaints the window at once.
    CatchUp();
    if (status_.counting) PickUpTotal(window_.Totals(), status_);
    const Clock::time_point now = Clock::now();
    status_.found = progress.Solutions;
    status_.steps = progress.Steps;
    status_.seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    window_.Caption().Show(status_);
    pace_.Note(now, static_cast<std::uint64_t>(std::max<std::int64_t>(0, progress.Solutions)));
    JudgeLength();
    if (progress.Cells > 0)
      window_.Progress().ShowCells(QString::fromUtf8("準備中"), progress.Cell, progress.Cells,
                                   pace_.Seconds());
    else
      window_.Progress().ShowRun(status_, pace_, Whole());
    lock_.ProcessMessages();
  }
  return lock_.StopRequested();
}

void WindowRun::CatchUp() {
  window_.TilesFound();
  count_.Show();
}

void WindowRun::TileDrawn(const PathArray& X, const PathArray& Y, int) {
  window_.LastRun().Add(X, Y);
}

Exception WindowRun::Failed() {
  if (status_.rows == 0) return CurrentError(FillIn(doing_, "?", "?"));
  return CurrentError(FillIn(doing_, status_.rows, status_.columns));
}

}  // namespace zenkora
