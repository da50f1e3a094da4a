#include "app/totals/TotalCount.h"

#include <mutex>
#include <string>
#include <thread>

#include "output/Ways.h"

namespace zenkora {

struct TotalCount::Job {
  CountWatch watch;
  std::mutex mutex;
  bool done = false;
  Result result;
};

std::string CountingWhat(int rows, int columns) {
  return FillIn(kPathCountWay.Doing, rows, columns);
}

TotalSource CountedTotals() {
  return [](int rows, int columns, CountWatch& watch) -> std::optional<PathCount> {
    CountOptions options;
    options.KeepAlive = [&watch](const CountProgress& p) {
      watch.cells = p.Cells;
      watch.cell = p.Cell;
      return watch.cancel.load();
    };
    const CountResult result = CountPaths(rows, columns, options);
    if (result.Stopped) return std::nullopt;
    return result.Paths;
  };
}

TotalCount::~TotalCount() { Cancel(); }

void TotalCount::Start(TotalSource source, int rows, int columns) {
  Cancel();
  auto job = std::make_shared<Job>();
  job->result.rows = rows;
  job->result.columns = columns;
  // The thread shares the job, so that it may outlive this object: a wide
  // grid's count is left to finish when the window closes, rather than
  // holding the program open.
  std::thread([job, source = std::move(source), rows, columns] {
    std::optional<PathCount> total;
    std::optional<Exception> error;
    try {
      total = source(rows, columns, job->watch);
    } catch (...) {
      // No total; the caption goes on without one, and the count command
      // says why.
      error = CurrentError(CountingWhat(rows, columns));
    }
    const std::lock_guard<std::mutex> lock(job->mutex);
    job->result.total = total;
    job->result.error = std::move(error);
    job->done = true;
  }).detach();
  job_ = std::move(job);
}

void TotalCount::Cancel() {
  if (job_) job_->watch.cancel = true;
  job_.reset();
}

std::optional<CountProgress> TotalCount::Progress() const {
  if (!job_ || job_->watch.cells == 0) return std::nullopt;
  return CountProgress{job_->watch.cell, job_->watch.cells};
}

std::optional<TotalCount::Result> TotalCount::Take() {
  if (!job_) return std::nullopt;
  {
    const std::lock_guard<std::mutex> lock(job_->mutex);
    if (!job_->done) return std::nullopt;
  }
  Result result = job_->result;
  job_.reset();
  return result;
}

}  // namespace zenkora
