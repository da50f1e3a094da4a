#include "app/files/Beside.h"

#include <optional>
#include <thread>

#include "search/Exception.h"

namespace zenkora {

void RunBeside(RunLock& lock, const std::string& doing,
               const std::function<void(const std::atomic<bool>& stop)>& work) {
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
    return done.load();
  });
  worker.join();
  if (error) throw *error;
}

}  // namespace zenkora
