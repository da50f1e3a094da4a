#pragma once

#include <atomic>
#include <cstdio>

#include "cli/CliOptions.h"

namespace zenkora {

// One run of the runner: the search, its listing and summary on out, the
// sheet and the PDF to files; or what --help and --version print, on out.
// Every output file is made (in its target's folder) before the search and
// replaces its target only when complete.
// Progress goes to err when showProgress; a run stops early once stop
// becomes true, a wait on the print server included. Returns the exit
// status: 0; 1 when a file or out could not be written, or printing or the
// platform failed; 130 when stopped; 141 (as SIGPIPE) when out's reader went
// away, which ends the run quietly.
int RunCli(const CliOptions& options, std::FILE* out, std::FILE* err,
           const std::atomic<bool>& stop, bool showProgress);

}  // namespace zenkora
