// The printer that the window's runs print on: one object for the whole
// program, made on first use.
#pragma once

#include "output/Controls.h"

namespace zenkora {

TPrinter& AppPrinter();

// Puts printer in the place of the system's for every later call of
// AppPrinter(), until called with nullptr. Not owned. For tests.
void ReplaceAppPrinter(TPrinter* printer);

}  // namespace zenkora
