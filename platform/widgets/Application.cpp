#include "platform/widgets/Application.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

#include "platform/widgets/Forms.h"

namespace zenkora {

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
                        ErrorText ? ErrorText(e) : QString::fromStdString(e.what()));
}

void TApplication::HandleException() {
  const Exception e = CurrentError();
  try {
    if (OnException)
      OnException(e);
    else
      ShowException(e);
  } catch (...) {
    // Showing the error failed too; there is nowhere left to show it.
  }
}

}  // namespace zenkora
