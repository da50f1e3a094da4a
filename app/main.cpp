// Start-up: the application object in the window's language, the main
// window, the event loop. The command line is not used. The exit code is 0,
// or 1 when start-up failed (no display, for one): the window was never
// shown.
#include <csignal>

#include "app/Language.h"
#include "app/Zenkora2Unit.h"
#include "platform/StandardStreams.h"
#include "platform/TemporaryFiles.h"
#include "platform/widgets/Application.h"

int main() {
  // Before anything opens a file that could take a closed stream's number.
  zenkora::OpenClosedStandardStreams();
  // A file size limit (ulimit -f) would end the window in the middle of a
  // save; ignored, the write fails with EFBIG and the error box says so.
  std::signal(SIGXFSZ, SIG_IGN);
  // A signal that ends the program (SIGTERM, SIGHUP, ...) takes a file
  // being saved or exported beside its target with it.
  zenkora::RemoveTemporaryFilesOnEndingSignals();
  zenkora::TApplication Application;
  try {
    Application.Initialize();
    zenkora::UseJapanese(Application);
    Application.MainFormOnTaskBar = true;
    Application.CreateForm(zenkora::Form1);
    Application.Run();
  } catch (...) {
    Application.ShowException(zenkora::CurrentError("starting the window"));
    return 1;
  }
  return 0;
}
