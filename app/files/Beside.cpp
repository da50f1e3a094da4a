#include "app/files/Beside.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "app/status/StatusBarProgress.h"
#include "platform/Grouped.h"
#include "search/Exception.h"

namespace zenkora {

void RunBeside(RunLock& lock, const std::string& doing,
               const std::function<void(const std::atomic<bool>& stop)>& work,
               const std::function<void()>& meanwhile) {
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::optional<Exception> error;
  std::thread worker([&] {
    try {
      work(stop);
    } catch (...) {
      error = CurrentError(doing);
    }
    done = true;
  });
  // A stop is passed on, and the work still waited for: it uses what this
  // frame owns.
  lock.WaitFor([&] {
    if (lock.StopRequested()) stop = true;
    if (meanwhile && !done.load()) meanwhile();
    return done.load();
  });
  worker.join();
  if (error) throw *error;
}

BesideProgress::BesideProgress(StatusBarProgress& bar, QString what, QString unit)
    : bar_(bar), what_(std::move(what)), unit_(std::move(unit)), pace_(Clock::now()) {}

BesideProgress::~BesideProgress() { bar_.Hide(); }

void BesideProgress::Tell(std::uint64_t done, std::uint64_t of) {
  of_.store(of, std::memory_order_relaxed);
  done_.store(done, std::memory_order_relaxed);
}

void BesideProgress::Show() {
  const Clock::time_point now = Clock::now();
  if (now - shown_ < std::chrono::milliseconds(250)) return;
  shown_ = now;
  const std::uint64_t of = of_.load(std::memory_order_relaxed);
  const std::uint64_t done = std::min(done_.load(std::memory_order_relaxed), of);
  if (done >= pace_.Done()) pace_.Note(now, done);
  QString what = what_;
  if (!unit_.isEmpty() && of > 0)
    what += QStringLiteral(" · %1 / %2 %3").arg(Grouped(done), Grouped(of), unit_);
  bar_.ShowWork(what, pace_, of);
}

}  // namespace zenkora
