#pragma once

#include <atomic>
#include <cstdio>

#include "cli/CliOptions.h"

namespace zenkora {

// One run of the runner: the search, its listing and summary on out, the
// sheet to a file. Progress goes to err when showProgress; a run stops early
// once stop becomes true. Returns the exit status: 0, 1 when a file could
// not be written or the platform failed, 130 when stopped.
int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err,
           const std::atomic<bool>& stop, bool showProgress);

}  // namespace zenkora
