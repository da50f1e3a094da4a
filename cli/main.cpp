// zenkora-cli: the window's searches and drawing without a display.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>

#include "cli/CliOptions.h"
#include "cli/Runner.h"

namespace {

std::atomic<bool> gStop{false};

void OnInterrupt(int) { gStop.store(true); }

}  // namespace

int main(int argc, char** argv) {
  const zenkora::ParsedArguments parsed =
      zenkora::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "zenkora-cli: %s\n", parsed.Error.c_str());
    return 2;
  }
  if (parsed.Options.Help) {
    std::fputs(zenkora::kCliUsage, stdout);
    return 0;
  }

  // Qt's printing needs the application object; nothing else here does.
  std::unique_ptr<QCoreApplication> app;
  if (parsed.Options.Print || !parsed.Options.PdfPath.empty())
    app = std::make_unique<QCoreApplication>(argc, argv);

  // The first Ctrl-C ends the run as if exhausted; a second one kills.
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);

  return zenkora::RunCli(parsed.Options, stdout, stderr, gStop, isatty(STDERR_FILENO) == 1);
}
