#include "platform/TemporaryFiles.h"

#include <atomic>
#include <csignal>
#include <utility>

#include <unistd.h>

namespace zenkora {
namespace {

// The paths as plain C strings, so that a signal handler may walk them. A
// process holds a handful at a time; one beyond the table is still removed
// by its owner, only not by a signal.
constexpr int kSlots = 64;
std::atomic<const char*> gNames[kSlots];

void OnEndingSignal(int sig) {
  RemoveTemporaryFiles();
  // The signal is blocked while this runs: sent again, it ends the process
  // as it would have with no handler, once this returns.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
  ::raise(sig);
}

}  // namespace

TemporaryName::TemporaryName(std::string path) : path_(std::move(path)) {
  for (int i = 0; i < kSlots; ++i) {
    const char* none = nullptr;
    if (gNames[i].compare_exchange_strong(none, path_.c_str())) {
      slot_ = i;
      return;
    }
  }
}

void TemporaryName::Forget() noexcept {
  if (slot_ >= 0) gNames[slot_].store(nullptr);
  slot_ = -1;
}

void RemoveTemporaryFiles() noexcept {
  for (std::atomic<const char*>& name : gNames)
    if (const char* path = name.load()) ::unlink(path);
}

void RemoveTemporaryFilesOnEndingSignals() {
  // Those whose default action ends the process (signal(7)); SIGKILL and
  // SIGSTOP cannot be caught.
  int ending[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                  SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
  auto take = [](int sig) {
    struct sigaction now;
    // A handler already there (the program's own, or a sanitizer's for a
    // crash) or an ignored signal is left as it is.
    if (::sigaction(sig, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) ||
        now.sa_handler != SIG_DFL)
      return;
    struct sigaction action = {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  };
  for (const int sig : ending) take(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take(sig);
}

}  // namespace zenkora
