#include "app/printing/AppPrinter.h"

#include <memory>

#include "platform/QtPrinter.h"
#include "platform/widgets/RunLock.h"

namespace zenkora {
namespace {

TPrinter* replacement = nullptr;

// While the printer waits on the print server, the window keeps handling
// its messages, and Esc or a close during a run stops the wait as it stops
// the run.
bool WindowAsksToStop() {
  RunLock* lock = RunLock::Current();
  if (!lock) return false;
  lock->ProcessMessages();
  return lock->StopRequested();
}

}  // namespace

TPrinter& AppPrinter() {
  if (replacement) return *replacement;
  static const std::unique_ptr<TPrinter> printer = [] {
    std::unique_ptr<TPrinter> p = MakeSystemPrinter();
    p->SetCancelQuery(WindowAsksToStop);
    return p;
  }();
  return *printer;
}

void ReplaceAppPrinter(TPrinter* printer) { replacement = printer; }

}  // namespace zenkora
