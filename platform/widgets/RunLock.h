// The lock a long command holds over its window while it runs, and the one
// way such a command keeps the window alive.
#pragma once

#include <QPointer>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QWidget;

namespace zenkora {

class TForm;

// Held by a command that runs for long inside one of the form's handlers,
// for the length of that handler. The given controls and menu items are
// disabled meanwhile, so that no command starts inside a running one, not
// even from a click that waited in the queue until the end; an edit box
// among them is made read-only instead, so that what it shows stays
// readable but takes no typing. Esc and closing the window ask the command
// to stop, which it learns from StopRequested.
class RunLock {
 public:
  RunLock(TForm& form, std::initializer_list<QWidget*> locked,
          std::initializer_list<QAction*> lockedItems = {});
  // Drops the input that came in during the command while the controls are
  // still disabled, enables them, gives the focus back, and closes the
  // window if that was asked for meanwhile.
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // The lock held now in any form, or null.
  static RunLock* Current();

  // Handles pending events: the window repaints, moves, resizes and takes
  // Esc. No handler of the form can run meanwhile. The catch-up runs first.
  void ProcessMessages();
  // What the command brings onto the window before each ProcessMessages,
  // so that whatever it shows is up to date whenever the window paints.
  void SetCatchUp(std::function<void()> catchUp) { catchUp_ = std::move(catchUp); }
  // True once kInterval has passed since events were last handled: a
  // command that works on the window's thread asks this every few thousand
  // steps and, when it is due, shows its progress and calls
  // ProcessMessages. One clock read when it is not.
  bool Due() const { return Clock::now() - last_ >= kInterval; }
  static constexpr std::chrono::milliseconds kInterval{100};

  // Keeps the window alive, handling its events, until done() is true:
  // the one wait of every command that waits for work done elsewhere (on
  // another thread). A done() that should also end on Esc or a close asks
  // StopRequested itself.
  void WaitFor(const std::function<bool()>& done);

  bool StopRequested() const { return stop_; }
  void RequestStop() { stop_ = true; }
  // A stop that also closes the window when the command ends.
  void RequestClose() { stop_ = close_ = true; }

 private:
  class EscapeFilter;
  using Clock = std::chrono::steady_clock;

  TForm& form_;
  std::vector<QPointer<QWidget>> locked_;
  std::vector<QPointer<QAction>> lockedItems_;
  std::vector<QPointer<QLineEdit>> readOnly_;
  RunLock* outer_;
  QPointer<QWidget> focus_;
  std::unique_ptr<EscapeFilter> escape_;
  std::function<void()> catchUp_;
  Clock::time_point last_;
  bool stop_ = false;
  bool close_ = false;
};

}  // namespace zenkora
