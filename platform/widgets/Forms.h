// A form on Qt Widgets, in the words the window's code uses. Exceptions
// stop here: a handler that throws has its exception shown, and Qt's event
// loop never sees it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QMenuBar;
class QStatusBar;
class QVBoxLayout;

namespace zenkora {

using TObject = QObject;
class TApplication;

// A form: a menu bar when asked for, the client area where the stored
// layout's controls are placed, and a status bar for the menus' tips. The
// menu bar and the status bar lie outside the client area, so that the
// controls keep the positions and the room of the stored layout. The keys
// of the form's menu items work wherever the focus is in the form, a text
// box's editing keys (Ctrl+E, the end of the line) notwithstanding.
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

  // Puts the form where and at the size geometry (QWidget::saveGeometry)
  // says, and keeps it so when first shown; false, changing nothing, when
  // geometry is not one.
  bool RestoreGeometry(const QByteArray& geometry);

  // Keeps control's distances to the client area's right and bottom edges
  // as they are in the size last given to SetClientSize, so that it grows
  // and shrinks with the window.
  void AnchorRightBottom(QWidget* control);

  // Runs one of the form's handlers; an exception from it goes to
  // Application().HandleException().
  void Dispatch(const std::function<void()>& handler);

  // What closing the form does while a command runs in one of its
  // handlers, instead of closing it: set by the command's lock (RunLock)
  // for the command's length, and emptied after.
  void SetCloseRequest(std::function<void()> request) { closeRequest_ = std::move(request); }

 protected:
  // While a command runs, closing the window only asks it to stop; the
  // window closes once the command has ended.
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchor {
    QPointer<QWidget> control;
    int rightGap;
    int bottomGap;
  };
  class MenuKeys;
  int BarsHeight(int width);

  TApplication& application_;
  std::function<void()> closeRequest_;
  QVBoxLayout* layout_;
  QWidget* client_;
  QMenuBar* menu_ = nullptr;
  QStatusBar* status_;
  QSize clientSize_;
  bool shown_ = false;
  bool restored_ = false;
  std::vector<Anchor> anchors_;
  MenuKeys* menuKeys_;
};

}  // namespace zenkora
