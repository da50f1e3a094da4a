#include "platform/widgets/RunLock.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <thread>

#include "platform/widgets/Forms.h"

namespace zenkora {

// Esc goes to whichever control has the focus, and a disabled button hands
// it on to nobody; so it is caught before any control sees it.
class RunLock::EscapeFilter : public QObject {
 public:
  explicit EscapeFilter(RunLock& lock) : lock_(lock) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &lock_.form_) return false;
    lock_.RequestStop();
    return true;
  }

 private:
  RunLock& lock_;
};

namespace {

RunLock* current = nullptr;

}  // namespace

RunLock* RunLock::Current() { return current; }

RunLock::RunLock(TForm& form, std::initializer_list<QWidget*> locked,
                 std::initializer_list<QAction*> lockedItems)
    : form_(form),
      outer_(current),
      focus_(form.focusWidget()),
      escape_(std::make_unique<EscapeFilter>(*this)),
      last_(Clock::now()) {
  current = this;
  for (QWidget* w : locked) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (edit->isReadOnly()) continue;
      readOnly_.emplace_back(edit);
      edit->setReadOnly(true);
      continue;
    }
    if (!w->isEnabled()) continue;
    locked_.emplace_back(w);
    w->setEnabled(false);
  }
  for (QAction* a : lockedItems) {
    if (!a->isEnabled()) continue;
    lockedItems_.emplace_back(a);
    a->setEnabled(false);
  }
  form_.SetCloseRequest([this] { RequestClose(); });
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(escape_.get());
}

RunLock::~RunLock() {
  // Nothing may leave a destructor, which often runs as a command's error
  // (memory running out, say) leaves: each step that fails is passed over,
  // so that the window is given back as far as it can be.
  auto tryTo = [](auto step) {
    try {
      step();
    } catch (...) {
    }
  };
  // Clicks and keys that waited for the command meet disabled controls here
  // and are dropped.
  tryTo([] { QCoreApplication::processEvents(); });
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(escape_.get());
  form_.SetCloseRequest(nullptr);
  current = outer_;
  tryTo([this] {
    for (const QPointer<QWidget>& w : locked_)
      if (w) w->setEnabled(true);
    for (const QPointer<QAction>& a : lockedItems_)
      if (a) a->setEnabled(true);
    for (const QPointer<QLineEdit>& e : readOnly_)
      if (e) e->setReadOnly(false);
    if (focus_) focus_->setFocus();
  });
  if (close_) {
    TForm* form = &form_;
    tryTo([form] { QMetaObject::invokeMethod(form, [form] { form->close(); }, Qt::QueuedConnection); });
  }
}

void RunLock::ProcessMessages() {
  if (catchUp_) catchUp_();
  QCoreApplication::processEvents();
  last_ = Clock::now();
}

void RunLock::WaitFor(const std::function<bool()>& done) {
  while (!done()) {
    ProcessMessages();
    // Short enough that the window repaints and the end is seen at once to
    // the eye; long enough to cost nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace zenkora
