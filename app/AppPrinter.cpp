/*
 * Hands out one printer for the program: the replacement while one is set, else the system
 * printer, made when first needed.
 */
#include "app/AppPrinter.h"

#include <memory>

#include "platform/QtPrinter.h"

namespace zenkora {
namespace {

TPrinter* replacement = nullptr;

}  // namespace

TPrinter& AppPrinter() {
  if (replacement) return *replacement;
  static const std::unique_ptr<TPrinter> printer = MakeSystemPrinter();
  return *printer;
}

void ReplaceAppPrinter(TPrinter* printer) { replacement = printer; }

}  // namespace zenkora
