#include "platform/Forms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zenkora {

Exception CurrentException() {
  try {
    throw;
  } catch (const Exception& e) {
    return e;
  } catch (...) {
    return Exception("");
  }
}

// ---- TApplication

TApplication::TApplication() {
  static char name[] = "zenkora";
  argv_[0] = name;
  argv_[1] = nullptr;
}

TApplication::~TApplication() {
  forms_.clear();
  qt_.reset();
}

void TApplication::Initialize() {
  if (qt_ || QApplication::instance()) return;
  // Without a display Qt would abort the program; this way start-up fails
  // with a message like any other.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    throw Exception("No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).");
  // Qt ends the program with abort() when it cannot reach the display;
  // while it starts, such an end is reported and the exit code is 1.
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext&, const QString& message) {
        std::fprintf(stderr, "zenkora: %s\n", qPrintable(message));
        if (type == QtFatalMsg) std::_Exit(1);
      });
  qt_ = std::make_unique<QApplication>(argc_, argv_);
  qInstallMessageHandler(previous);
  QApplication::setApplicationName("zenkora");
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->show();
  QApplication::exec();
}

void TApplication::ShowException(const Exception& e) {
  if (!QApplication::instance()) {
    std::fprintf(stderr, "zenkora: %s\n", e.what());
    return;
  }
  QMessageBox::critical(mainForm_, QString::fromUtf8("Zenkora２"),
                        QString::fromStdString(e.what()));
}

void TApplication::HandleException() {
  const Exception e = CurrentException();
  try {
    if (OnException)
      OnException(e);
    else
      ShowException(e);
  } catch (...) {
    // Showing the error failed too; there is nowhere left to show it.
  }
}

// ---- TForm

TForm::TForm(TApplication& application)
    : application_(application),
      layout_(new QVBoxLayout(this)),
      client_(new QWidget(this)),
      status_(new QStatusBar(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(client_, 1);
  layout_->addWidget(status_);
  status_->setSizeGripEnabled(false);
  client_->installEventFilter(this);
}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

int TForm::BarsHeight(int width) {
  // The bars' heights depend on the style, which is applied when polished.
  // The status bar reckons its own height again once shown; a fixed one
  // keeps the client area from changing under it.
  status_->ensurePolished();
  status_->setFixedHeight(std::max(status_->sizeHint().height(), status_->fontMetrics().height() + 10));
  int height = status_->height();
  if (menu_) {
    menu_->ensurePolished();
    const int menu = menu_->heightForWidth(width);
    height += menu > 0 ? menu : menu_->sizeHint().height();
  }
  return height;
}

void TForm::SetClientSize(int width, int height) {
  clientSize_ = QSize(width, height);
  client_->resize(width, height);
  resize(width, height + BarsHeight(width));
}

QMenuBar* TForm::MenuBar() {
  if (!menu_) {
    menu_ = new QMenuBar(this);
    layout_->setMenuBar(menu_);
    if (clientSize_.isValid()) SetClientSize(clientSize_.width(), clientSize_.height());
  }
  return menu_;
}

void TForm::AnchorRightBottom(QWidget* control) {
  const QRect r = control->geometry();
  anchors_.push_back({control, clientSize_.width() - (r.x() + r.width()),
                      clientSize_.height() - (r.y() + r.height())});
}

void TForm::showEvent(QShowEvent* event) {
  // The first time, the layout has its last say before the window appears:
  // whatever the bars take, the client area gets the size given.
  if (!shown_ && clientSize_.isValid()) {
    layout_->activate();
    const QSize gap = clientSize_ - client_->size();
    if (!gap.isNull()) resize(size() + gap);
  }
  shown_ = true;
  QWidget::showEvent(event);
}

bool TForm::event(QEvent* event) {
  // Menu items have their tips shown here, there being no main window.
  if (event->type() == QEvent::StatusTip) {
    status_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QWidget::event(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    for (const Anchor& a : anchors_) {
      if (!a.control) continue;
      const QRect r = a.control->geometry();
      a.control->resize(std::max(0, client_->width() - a.rightGap - r.x()),
                        std::max(0, client_->height() - a.bottomGap - r.y()));
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    application_.HandleException();
  }
}

void TForm::closeEvent(QCloseEvent* event) {
  if (run_) {
    run_->RequestClose();
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// ---- TCommandRun

// Esc goes to whichever control has the focus, and a disabled button hands
// it on to nobody; so it is caught before any control sees it.
class TCommandRun::EscapeFilter : public QObject {
 public:
  explicit EscapeFilter(TCommandRun& run) : run_(run) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &run_.form_) return false;
    run_.RequestStop();
    return true;
  }

 private:
  TCommandRun& run_;
};

namespace {

TCommandRun* current = nullptr;

}  // namespace

TCommandRun* TCommandRun::Current() { return current; }

TCommandRun::TCommandRun(TForm& form, std::initializer_list<QWidget*> locked,
                         std::initializer_list<QAction*> lockedItems)
    : form_(form),
      outer_(current),
      focus_(form.focusWidget()),
      escape_(std::make_unique<EscapeFilter>(*this)) {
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
  form_.run_ = this;
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(escape_.get());
}

TCommandRun::~TCommandRun() {
  // Clicks and keys that waited for the command meet disabled controls here
  // and are dropped.
  QCoreApplication::processEvents();
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(escape_.get());
  form_.run_ = nullptr;
  for (const QPointer<QWidget>& w : locked_)
    if (w) w->setEnabled(true);
  for (const QPointer<QAction>& a : lockedItems_)
    if (a) a->setEnabled(true);
  for (const QPointer<QLineEdit>& e : readOnly_)
    if (e) e->setReadOnly(false);
  current = outer_;
  if (focus_) focus_->setFocus();
  if (close_) {
    TForm* form = &form_;
    QMetaObject::invokeMethod(form, [form] { form->close(); }, Qt::QueuedConnection);
  }
}

void TCommandRun::ProcessMessages() { QCoreApplication::processEvents(); }

// ---- TScrollBox

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent), client_(new QWidget) {
  setWidgetResizable(false);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setBackgroundRole(QPalette::Window);
  client_->setBackgroundRole(QPalette::Window);
  client_->resize(0, 0);
  client_->installEventFilter(this);
  setWidget(client_);
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_) {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) child->installEventFilter(this);
      FitRange();
    } else if (event->type() == QEvent::ChildRemoved) {
      FitRange();
    }
    // The scroll area watches the client's size itself.
    return QScrollArea::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      FitRange();
      break;
    default:
      break;
  }
  return QScrollArea::eventFilter(watched, event);
}

void TScrollBox::FitRange() {
  int right = 0;
  int bottom = 0;
  for (QObject* o : client_->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isHidden()) continue;
    right = std::max(right, w->x() + w->width());
    bottom = std::max(bottom, w->y() + w->height());
  }
  if (client_->size() != QSize(right, bottom)) client_->resize(right, bottom);
}

// ---- fonts

QFont StoredFont(const char* face, int height) {
  QFont font;
  // Segoe UI is a Windows face; Noto Sans CJK JP has the Japanese glyphs
  // that the labels need everywhere else.
  font.setFamilies({QString::fromUtf8(face), QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(height < 0 ? -height : height);
  return font;
}

}  // namespace zenkora
