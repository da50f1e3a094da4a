// What ランダムな経路… asks before it draws: how many paths, and the seed to
// draw them with, so that a run seen before can be drawn again.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace zenkora {

class SampleDialog : public QDialog {
 public:
  explicit SampleDialog(QWidget* parent);

  // Asks over parent: how many paths, and the seed to draw them with (a
  // new one when the box is left empty; the caption shows it, so that the
  // same draws can be made again). Nothing when cancelled.
  struct Answer {
    int count;
    std::uint64_t seed;
  };
  static std::optional<Answer> Ask(QWidget* parent);

  int Count() const;
  // The seed typed, or nothing for a fresh one (the box left empty).
  std::optional<std::uint64_t> Seed() const;
  // The seed's text names a seed or is empty: OK may be pressed.
  bool Acceptable() const;

  QSpinBox* CountBox() const { return count_; }
  QLineEdit* SeedBox() const { return seed_; }

 private:
  void Check();

  QSpinBox* count_;
  QLineEdit* seed_;
  QLabel* hint_;
  QDialogButtonBox* buttons_;
};

}  // namespace zenkora
