// The window's caption: its stored text, then what the last command did
// (a RunStatus) until the next command.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "app/status/RunStatus.h"
#include "app/totals/GridTotals.h"

class QWidget;

namespace zenkora {

// What follows the stored text for status: " — 完了 · 解 111,712".
QString CaptionText(const RunStatus& status);

class WindowCaption : public QObject {
 public:
  // The stored text is window's title now.
  explicit WindowCaption(QWidget& window);

  // Shows status after the stored text.
  void Show(const RunStatus& status);
  // The stored text alone.
  void Clear();
  // The status shown, or nothing.
  const std::optional<RunStatus>& Shown() const { return shown_; }

 private:
  void Refresh();

  QWidget& window_;
  QString stored_;
  std::optional<RunStatus> shown_;
};

// Takes a total that has arrived for status's grid into it; true when one
// came.
bool PickUpTotal(GridTotals& totals, RunStatus& status);

}  // namespace zenkora
