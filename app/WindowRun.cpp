#include "app/WindowRun.h"

#include "output/Commands.h"

namespace zenkora {

WindowRun::WindowRun(RunWindow& window, const SearchState& record, const char* stepName,
                     std::string doing, Total total)
    : end_{window},
      window_(window),
      record_(record),
      controls_(window.Controls()),
      lock_(window.Lock()),
      doing_(std::move(doing)),
      start_(Clock::now()) {
  status_.stepName = QString::fromUtf8(stepName);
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
  window.ScrollSheetToTop();
}

WindowRun::~WindowRun() {
  status_.found = record_.SolutionCount;
  status_.phase = failed_     ? RunStatus::Phase::Failed
                  : complete_ ? RunStatus::Phase::Complete
                              : RunStatus::Phase::Stopped;
  // A total still being counted is filled in when it comes.
  if (!window_.Totals().Counting()) status_.counting = false;
  window_.Caption().Show(status_);
  if (status_.counting) window_.Caption().AwaitTotal();
}

void WindowRun::SetSeed(std::uint64_t seed) {
  status_.seed = seed;
  window_.Caption().Show(status_);
}

void WindowRun::TotalFound(PathCount total) {
  if (total == 0) return;
  status_.total = total;
  window_.Totals().Remember(status_.rows, status_.columns, total);
}

bool WindowRun::KeepAlive(const RunProgress& progress) {
  if (lock_.Due()) {
    if (status_.counting) PickUpTotal(window_.Totals(), status_);
    status_.found = progress.Solutions;
    status_.steps = progress.Steps;
    status_.seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start_).count();
    window_.Caption().Show(status_);
    window_.TilesFound();
    lock_.ProcessMessages();
  }
  return lock_.StopRequested();
}

void WindowRun::TileDrawn(const PathArray& X, const PathArray& Y, int) {
  window_.LastRun().Add(X, Y);
}

Exception WindowRun::Failed() {
  if (status_.rows == 0) return CurrentError(FillIn(doing_, "?", "?"));
  return CurrentError(FillIn(doing_, status_.rows, status_.columns));
}

}  // namespace zenkora
