// zenkora-cli: the window's searches and drawing without a display.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>

#include "cli/CliOptions.h"
#include "cli/Runner.h"
#include "platform/StandardStreams.h"
#include "platform/TemporaryFiles.h"

namespace {

std::atomic<bool> gStop{false};
volatile std::sig_atomic_t gFirstSignal = 0;
timespec gFirstAt;

// The first SIGINT, SIGTERM or SIGHUP ends the run as if exhausted: the
// count is told and the files are written whole. Another within a second is
// the same keypress or signal delivered twice (a process group, timeout -s
// INT) and is ignored; a later one forces the exit, leaving at most the
// temporary files it could not remove, never a truncated target.
void OnStopSignal(int sig) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (gFirstSignal == 0) {
    gFirstAt = now;
    gFirstSignal = sig;
    gStop.store(true);
    return;
  }
  const double since = static_cast<double>(now.tv_sec - gFirstAt.tv_sec) +
                       static_cast<double>(now.tv_nsec - gFirstAt.tv_nsec) / 1e9;
  if (since < 1.0) return;
  zenkora::RemoveTemporaryFiles();
  _exit(128 + sig);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file that could take a closed stream's number.
  zenkora::OpenClosedStandardStreams();
  const zenkora::ParsedArguments parsed =
      zenkora::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "zenkora-cli: %s\n", parsed.Error.c_str());
    return 2;
  }

  // Qt's printing needs the application object; nothing else here does.
  std::unique_ptr<QCoreApplication> app;
  if (parsed.Options.Print || !parsed.Options.PdfPath.empty())
    app = std::make_unique<QCoreApplication>(argc, argv);

  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, sig);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  // A closed pipe is seen as EPIPE by the runner, which ends quietly after
  // putting its files in place; SIGPIPE would end it with temporary files
  // left behind.
  std::signal(SIGPIPE, SIG_IGN);
  // A file size limit (ulimit -f) is a full disk of its own: ignored, the
  // signal lets the write fail with EFBIG, which is reported like any failed
  // write and leaves no temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  // Any other signal that ends the run (SIGQUIT, SIGALRM, SIGXCPU, ...)
  // still takes the temporary files with it.
  zenkora::RemoveTemporaryFilesOnEndingSignals();

  const int status =
      zenkora::RunCli(parsed.Options, stdout, stderr, gStop, isatty(STDERR_FILENO) == 1);
  // Stopped by a signal: the conventional status for that signal.
  if (status == 130 && gFirstSignal != 0) return 128 + gFirstSignal;
  return status;
}
