// Work that would hold the window up for long (writing a file, say), done
// on a thread of its own while the window stays live and locked.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/widgets/RunLock.h"

namespace zenkora {

// Runs work on a new thread while lock keeps the window alive; stop turns
// true once Esc or a close asks to stop, and work should then end soon.
// What work throws is thrown here as the program's error, doing saying
// what it was doing (CurrentError).
void RunBeside(RunLock& lock, const std::string& doing,
               const std::function<void(const std::atomic<bool>& stop)>& work);

}  // namespace zenkora
