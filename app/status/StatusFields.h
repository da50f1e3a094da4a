// The window's status bar, field by field from the left: a message (what a
// command says, a menu item's tip), the selected tile, the progress of a
// command going on (StatusBarProgress) and the zoom. Each field keeps its own
// place whatever the others show; a text too long for its place is
// shortened with … and shown whole in the field's tooltip.
#pragma once

#include <QLabel>
#include <QObject>
#include <QString>
#include <QTimer>

#include "app/status/StatusBarProgress.h"

class QStatusBar;

namespace zenkora {

// A label that shows as much of its text as its width allows, the rest cut
// off with …, and then the whole text in its tooltip. It asks for no width
// of its own: the bar gives it the room left.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(QWidget* parent);
  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }
  // Whether the text is cut short now.
  bool Elided() const { return text() != full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QSize minimumSizeHint() const override;

 private:
  void Fit();
  QString full_;
};

class StatusFields : public QObject {
 public:
  explicit StatusFields(QStatusBar& bar);

  // A message, for milliseconds or, with 0, until the next message.
  void ShowMessage(const QString& text, int milliseconds = 0);
  void ClearMessage();
  // A menu item's tip, shown over the message while the pointer rests on
  // the item; empty when it leaves, and the message shows again.
  void ShowTip(const QString& tip);
  // What the message field shows now, whole.
  QString Message() const { return message_->FullText(); }

  // The selected tile's words; empty for none.
  void ShowSelection(const QString& text);
  QString Selection() const { return selection_->FullText(); }

  void ShowZoom(int percent);
  QString Zoom() const { return zoom_->text(); }

  StatusBarProgress& Progress() const { return *progress_; }

  ElidedLabel* MessageField() const { return message_; }
  ElidedLabel* SelectionField() const { return selection_; }
  QLabel* ZoomField() const { return zoom_; }

 private:
  void Refresh();

  ElidedLabel* message_;
  ElidedLabel* selection_;
  StatusBarProgress* progress_;
  QLabel* zoom_;
  QString notice_;
  QString tip_;
  QTimer expiry_;
};

}  // namespace zenkora
