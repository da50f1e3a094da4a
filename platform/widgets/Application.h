// The application object on Qt Widgets, in the words the window's code
// uses: it starts the toolkit, owns the forms and shows errors.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "search/Exception.h"

class QApplication;

namespace zenkora {

class TForm;

class TApplication {
 public:
  TApplication();
  // Releases the forms, then the toolkit.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts the toolkit. The program's command line is not handed on.
  // Throws Exception when there is no display to show windows on.
  void Initialize();

  // Every top-level Qt window has its own taskbar button already, so this
  // changes nothing on Qt.
  bool MainFormOnTaskBar = false;

  // Makes a form of class F, sets reference to it, and makes the first form
  // made the main form. The application owns the form.
  // REQUIRES: Initialize has run.
  template <class F>
  void CreateForm(F*& reference) {
    auto form = std::make_unique<F>(*this);
    reference = form.get();
    AddForm(std::move(form));
  }

  // Shows the main form and handles events until it is closed.
  void Run();

  // The standard error box with the exception's message.
  void ShowException(const Exception& e);
  // What a handler's exception comes to, as CurrentError makes it: given to
  // OnException when set, otherwise shown in the standard error box.
  // REQUIRES: called inside a catch block.
  void HandleException();
  // Replaces the error box for exceptions from handlers (tests set it).
  std::function<void(const Exception&)> OnException;
  // How the error box words an error; its English text when not set.
  std::function<QString(const Exception&)> ErrorText;

  TForm* MainForm() const { return mainForm_; }

 private:
  void AddForm(std::unique_ptr<TForm> form);

  // QApplication keeps references to these two for its whole life.
  int argc_ = 1;
  char* argv_[2];
  std::unique_ptr<QApplication> qt_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
};

}  // namespace zenkora
