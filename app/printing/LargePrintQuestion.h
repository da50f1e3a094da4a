// The question before a print or an export of more pages than anyone means
// to print by accident (an 8 x 8 run takes over two million): how many
// pages, about how large a PDF they make, and a range of paths instead of
// all of them.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QRadioButton;
class QSpinBox;

namespace zenkora {

// Past this many pages a print or an export asks first.
constexpr std::uint64_t kAskAbovePages = 10000;

class LargePrintQuestion : public QDialog {
 public:
  // The paths first to last would take pages (of about bytesPerPage of PDF
  // each); pagesFor gives the pages of any number of paths. printing: a
  // print rather than an export, which the words say.
  LargePrintQuestion(QWidget* parent, bool printing, std::uint64_t first, std::uint64_t last,
                     std::uint64_t pages, double bytesPerPage,
                     std::function<std::uint64_t(std::uint64_t paths)> pagesFor);

  // The paths chosen, all or a range; nothing once cancelled.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> Chosen() const;

  // Its controls, for the tests.
  QRadioButton* AllButton() const { return all_; }
  QRadioButton* RangeButton() const { return range_; }
  QSpinBox* FromBox() const { return from_; }
  QSpinBox* ToBox() const { return to_; }
  QLabel* RangePages() const { return rangePages_; }

 private:
  void ShowRangePages();

  std::uint64_t first_;
  std::uint64_t last_;
  double bytesPerPage_;
  std::function<std::uint64_t(std::uint64_t)> pagesFor_;
  QRadioButton* all_;
  QRadioButton* range_;
  QSpinBox* from_;
  QSpinBox* to_;
  QLabel* rangePages_;
};

// About how many bytes: "17 GB", "350 MB", "12 KB".
QString ByteSizeText(double bytes);

}  // namespace zenkora
