// A long command's progress in the status bar, where it can be read
// whatever the width of the caption: what is being done, a bar, the pace's
// figures and a 中止 button that does what Esc does. Its widgets are
// permanent ones at the bar's right, shown only while a command runs, so
// that the bar's messages keep its left.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "app/status/RunStatus.h"
#include "output/RunPace.h"

class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace zenkora {

class StatusBarProgress : public QObject {
 public:
  explicit StatusBarProgress(QStatusBar& bar);

  // A run: its paths found (its draws) and, against whole once known, the
  // bar with the share, the rate, the time gone and the time left.
  void ShowRun(const RunStatus& status, const RunPace& pace, std::optional<PathCount> whole);
  // Work measured in cells, as a count or a sampler's weighing goes: what,
  // the cell reached of all, and the bar.
  void ShowCells(const QString& what, int cell, int cells, double seconds);
  // Hides every widget: no command runs.
  void Hide();

  // What the widgets show, for the tests and screen readers.
  QString Text() const;
  bool Shown() const;
  QProgressBar* Bar() const { return bar_; }
  QToolButton* StopButton() const { return stop_; }

 private:
  void Show(bool withBar);

  QLabel* what_;
  QProgressBar* bar_;
  QLabel* figures_;
  QToolButton* stop_;
};

}  // namespace zenkora
