// Start-up: the application object, the main window, the event loop. The
// command line is not used. The exit code is 0, or 1 when start-up failed
// (no display, for one): the window was never shown.
#include "app/Zenkora2Unit.h"
#include "platform/Application.h"

int main() {
  zenkora::TApplication Application;
  try {
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    Application.CreateForm(zenkora::Form1);
    Application.Run();
  } catch (...) {
    Application.ShowException(zenkora::CurrentError("starting the window"));
    return 1;
  }
  return 0;
}
