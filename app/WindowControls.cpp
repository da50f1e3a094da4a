#include "app/WindowControls.h"

#include "app/AppPrinter.h"

namespace zenkora {

TPrinter& WindowControls::Printer() { return AppPrinter(); }

}  // namespace zenkora
