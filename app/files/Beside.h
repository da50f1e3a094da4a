// Work that would hold the window up for long (writing a file, say), done
// on a thread of its own while the window stays live and locked.
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "output/RunPace.h"
#include "platform/widgets/RunLock.h"

namespace zenkora {

// Runs work on a new thread while lock keeps the window alive; stop turns
// true once Esc or a close asks to stop, and work should then end soon.
// meanwhile, when given, is called on the window's thread every few
// hundredths of a second while the work goes on: to show its progress.
// What work throws is thrown here as the program's error, doing saying
// what it was doing (CurrentError).
void RunBeside(RunLock& lock, const std::string& doing,
               const std::function<void(const std::atomic<bool>& stop)>& work,
               const std::function<void()>& meanwhile = {});

class StatusBarProgress;

// The progress of work beside the window: told on the work's thread, shown
// in the status bar on the window's (from RunBeside's meanwhile), with a
// bar and the time left.
class BesideProgress {
 public:
  // what says what is done ("PDF に書き出し中"); unit, when given, what is
  // counted ("ページ"), shown as "12 / 40 ページ".
  BesideProgress(StatusBarProgress& bar, QString what, QString unit = {});
  // Hides the progress: the work is over.
  ~BesideProgress();
  BesideProgress(const BesideProgress&) = delete;
  BesideProgress& operator=(const BesideProgress&) = delete;

  // done of of are done. Any thread.
  void Tell(std::uint64_t done, std::uint64_t of);
  // Shows what was told last, a few times a second at most. The window's
  // thread.
  void Show();

 private:
  using Clock = RunPace::Clock;
  StatusBarProgress& bar_;
  QString what_;
  QString unit_;
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint64_t> of_{0};
  RunPace pace_;
  Clock::time_point shown_;
};

}  // namespace zenkora
