// The window's caption: its stored text, then what the last command did
// (a RunStatus) until the next command. A run that ended before its grid's
// total was counted beside it has the total filled in when it arrives.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "app/GridTotals.h"
#include "app/RunStatus.h"

class QTimer;
class QWidget;

namespace zenkora {

class StatusCaption : public QObject {
 public:
  // The stored text is window's title now.
  StatusCaption(QWidget& window, GridTotals& totals);

  // Shows status after the stored text. A total awaited for an earlier
  // status is no longer filled in.
  void Show(const RunStatus& status);
  // The stored text alone.
  void Clear();
  // The status shown, or nothing.
  const std::optional<RunStatus>& Shown() const { return shown_; }

  // The status shown is counting its total beside the window: it is filled
  // in when it arrives, the window meanwhile free for other commands.
  void AwaitTotal();

 private:
  void Refresh();

  QWidget& window_;
  GridTotals& totals_;
  QString stored_;
  std::optional<RunStatus> shown_;
  QTimer* poll_;
};

// Takes a total that has arrived for status's grid into it; true when one
// came.
bool PickUpTotal(GridTotals& totals, RunStatus& status);

}  // namespace zenkora
