// Start-up: the application object, the main window, the event loop. The
// command line is not used, and the exit code is always 0.
#include "app/Zenkora2Unit.h"
#include "platform/Forms.h"

int main() {
  zenkora::TApplication Application;
  try {
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    Application.CreateForm(zenkora::Form1);
    Application.Run();
  } catch (...) {
    Application.ShowException(zenkora::CurrentException());
  }
  return 0;
}
