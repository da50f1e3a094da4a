/*
 * Gives a run the program's shared printer by way of AppPrinter.
 */
#include "app/WindowControls.h"

#include "app/printing/AppPrinter.h"

namespace zenkora {

TPrinter& WindowControls::Printer() { return AppPrinter(); }

}  // namespace zenkora
