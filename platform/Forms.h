// The application object, forms and the scroll box on Qt Widgets, in the
// words the window's code uses. Exceptions stop here: a handler that throws
// has its exception shown, and Qt's event loop never sees it.
#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "search/Exception.h"

class QAction;
class QApplication;
class QMenuBar;
class QStatusBar;
class QVBoxLayout;
class QLineEdit;

namespace zenkora {

using TObject = QObject;
class TForm;
class TCommandRun;

// The exception of the enclosing catch block as an Exception; any other
// thrown object becomes an Exception with an empty message.
// REQUIRES: called inside a catch block.
Exception CurrentException();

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
  // What a handler's exception comes to: OnException when set, otherwise
  // the standard error box.
  // REQUIRES: called inside a catch block.
  void HandleException();
  // Replaces the error box for exceptions from handlers (tests set it).
  std::function<void(const Exception&)> OnException;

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

// A form: a menu bar when asked for, the client area where the stored
// layout's controls are placed, and a status bar for the menus' tips. The
// menu bar and the status bar lie outside the client area, so that the
// controls keep the positions and the room of the stored layout.
class TForm : public QWidget {
 public:
  explicit TForm(TApplication& application);
  ~TForm() override;

  TApplication& Application() const { return application_; }
  void SetCaption(const std::string& caption);
  // Sizes the client area; the window is as much larger as the bars take.
  void SetClientSize(int width, int height);
  // The parent of the form's controls; positions count from its top left.
  QWidget* ClientArea() const { return client_; }
  // Made on first use, above the client area.
  QMenuBar* MenuBar();
  QStatusBar* StatusBar() const { return status_; }

  // Keeps control's distances to the client area's right and bottom edges
  // as they are in the size last given to SetClientSize, so that it grows
  // and shrinks with the window.
  void AnchorRightBottom(QWidget* control);

  // Runs one of the form's handlers; an exception from it goes to
  // Application().HandleException().
  void Dispatch(const std::function<void()>& handler);

  // The command running in one of the form's handlers, or null.
  TCommandRun* RunningCommand() const { return run_; }

 protected:
  // While a command runs, closing the window only asks it to stop; the
  // window closes once the command has ended.
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TCommandRun;
  struct Anchor {
    QPointer<QWidget> control;
    int rightGap;
    int bottomGap;
  };
  int BarsHeight(int width);

  TApplication& application_;
  TCommandRun* run_ = nullptr;
  QVBoxLayout* layout_;
  QWidget* client_;
  QMenuBar* menu_ = nullptr;
  QStatusBar* status_;
  QSize clientSize_;
  bool shown_ = false;
  std::vector<Anchor> anchors_;
};

// A command that runs for long inside one of the form's handlers, for the
// length of that handler. The given controls and menu items are disabled
// meanwhile, so that
// no command starts inside a running one, not even from a click that waited
// in the queue until the end; an edit box among them is made read-only
// instead, so that what it shows stays readable but takes no typing. Esc and
// closing the window ask the command to stop, which it learns from
// StopRequested.
class TCommandRun {
 public:
  TCommandRun(TForm& form, std::initializer_list<QWidget*> locked,
              std::initializer_list<QAction*> lockedItems = {});
  // Drops the input that came in during the command while the controls are
  // still disabled, enables them, gives the focus back, and closes the
  // window if that was asked for meanwhile.
  ~TCommandRun();
  TCommandRun(const TCommandRun&) = delete;
  TCommandRun& operator=(const TCommandRun&) = delete;

  // The command running now in any form, or null.
  static TCommandRun* Current();

  // Handles pending events: the window repaints, moves, resizes and takes
  // Esc. No handler of the form can run meanwhile.
  void ProcessMessages();
  bool StopRequested() const { return stop_; }
  void RequestStop() { stop_ = true; }
  // A stop that also closes the window when the command ends.
  void RequestClose() { stop_ = close_ = true; }

 private:
  class EscapeFilter;

  TForm& form_;
  std::vector<QPointer<QWidget>> locked_;
  std::vector<QPointer<QAction>> lockedItems_;
  std::vector<QPointer<QLineEdit>> readOnly_;
  TCommandRun* outer_;
  QPointer<QWidget> focus_;
  std::unique_ptr<EscapeFilter> escape_;
  bool stop_ = false;
  bool close_ = false;
};

// A box that scrolls over the controls placed in it. As with a form, their
// positions count from the box's top left corner at scroll position 0; the
// range reaches to the right and bottom edges of the furthest control, and
// what lies left of or above the corner is never shown.
class TScrollBox : public QScrollArea {
 public:
  explicit TScrollBox(QWidget* parent);
  // The parent for controls placed in the box.
  QWidget* Client() const { return client_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitRange();
  QWidget* client_;
};

// A font of the stored layout: face, and height in pixels (a negative
// height, as stored, counts without internal leading). Where the face is
// missing a Japanese-capable face stands in.
QFont StoredFont(const char* face, int height);

}  // namespace zenkora
