#include "platform/widgets/Forms.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/widgets/Application.h"

namespace zenkora {

// A text box that has the focus is asked first whether it takes a key for
// itself (a ShortcutOverride), and a line edit takes Ctrl+E, Ctrl+F, Ctrl+K
// and more for its own editing, so a menu item with those keys would do
// nothing there. This answers first, for every widget of the form: a key
// of an enabled menu item goes to the item.
class TForm::MenuKeys : public QObject {
 public:
  explicit MenuKeys(TForm& form) : QObject(&form), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &form_) return false;
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* item : form_.findChildren<QAction*>())
      if (item->isEnabled() && item->shortcuts().contains(keys)) return true;
    return false;
  }

 private:
  TForm& form_;
};

TForm::TForm(TApplication& application)
    : application_(application),
      layout_(new QVBoxLayout(this)),
      client_(new QWidget(this)),
      status_(new QStatusBar(this)),
      menuKeys_(new MenuKeys(*this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(client_, 1);
  layout_->addWidget(status_);
  status_->setSizeGripEnabled(false);
  client_->installEventFilter(this);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(menuKeys_);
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

bool TForm::RestoreGeometry(const QByteArray& geometry) {
  if (geometry.isEmpty() || !restoreGeometry(geometry)) return false;
  restored_ = true;
  return true;
}

void TForm::AnchorRightBottom(QWidget* control) {
  const QRect r = control->geometry();
  anchors_.push_back({control, clientSize_.width() - (r.x() + r.width()),
                      clientSize_.height() - (r.y() + r.height())});
}

void TForm::showEvent(QShowEvent* event) {
  // The first time, the layout has its last say before the window appears:
  // whatever the bars take, the client area gets the size given.
  if (!shown_ && !restored_ && clientSize_.isValid()) {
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
  if (closeRequest_) {
    closeRequest_();
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace zenkora
