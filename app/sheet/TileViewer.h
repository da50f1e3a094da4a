// A tile opened large, beside the window: the path's number, its moves as
// letters with a button that copies them, and the path drawn large
// (PathPicture). The left and right arrow keys step to the previous and
// the next kept path.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

#include "output/PathStore.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zenkora {

class PathPicture;

class TileViewer : public QDialog {
 public:
  // paths are the last run's; they outlive the viewer.
  TileViewer(QWidget* parent, const PathStore& paths);

  // Shows path number (1..paths.Kept()) of the found paths of the run, and
  // brings the viewer up, without taking the focus from the window
  // when it is up already.
  void ShowPath(std::uint64_t number, std::uint64_t found);
  // Steps by paths (-1 the previous, 1 the next), no further than the
  // first and the last kept path.
  void Step(int by);

  std::uint64_t Number() const { return number_; }
  QString Moves() const;
  // Copies the moves to the clipboard.
  void CopyMoves() const;

  // The path shown was changed by stepping.
  std::function<void(std::uint64_t)> OnStep;

 private:
  void Refresh();

  const PathStore& paths_;
  std::uint64_t number_ = 0;
  std::uint64_t found_ = 0;
  QLabel* heading_;
  QLabel* grid_;
  PathPicture* picture_;
  QLabel* legend_;
  QLineEdit* moves_;
  QPushButton* previous_;
  QPushButton* next_;
};

}  // namespace zenkora
