#pragma once

#include "output/RunHost.h"

namespace zenkora {

// The window as a run sees it: its size boxes, print box, count box and
// sheet, and the program's printer. TForm1's fields carry the same names
// as RunHost's operations, so this view stands between them.
class WindowControls : public ControlsHost {
 public:
  using ControlsHost::ControlsHost;
  TPrinter& Printer() override;
};

}  // namespace zenkora
