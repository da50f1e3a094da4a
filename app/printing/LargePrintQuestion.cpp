#include "app/printing/LargePrintQuestion.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Grouped.h"

namespace zenkora {
namespace {


// A spin box counts in int; no run keeps that many paths.
int AsInt(std::uint64_t n) { return static_cast<int>(std::min<std::uint64_t>(n, INT_MAX)); }

}  // namespace

QString ByteSizeText(double bytes) {
  const char* units[] = {"バイト", "KB", "MB", "GB", "TB"};
  int unit = 0;
  while (bytes >= 1000 && unit + 1 < static_cast<int>(std::size(units))) {
    bytes /= 1000;
    ++unit;
  }
  // Two figures are all an estimate is worth.
  const double shown = bytes >= 10 ? std::round(bytes) : std::round(bytes * 10) / 10;
  return QStringLiteral("%1 %2").arg(shown).arg(QString::fromUtf8(units[unit]));
}

LargePrintQuestion::LargePrintQuestion(QWidget* parent, bool printing, std::uint64_t first,
                                       std::uint64_t last, std::uint64_t pages,
                                       double bytesPerPage,
                                       std::function<std::uint64_t(std::uint64_t)> pagesFor)
    : QDialog(parent),
      first_(first),
      last_(last),
      bytesPerPage_(bytesPerPage),
      pagesFor_(std::move(pagesFor)),
      all_(new QRadioButton(this)),
      range_(new QRadioButton(QString::fromUtf8("経路の範囲:"), this)),
      from_(new QSpinBox(this)),
      to_(new QSpinBox(this)),
      rangePages_(new QLabel(this)) {
  setWindowTitle(QString::fromUtf8(printing ? "大きな印刷" : "大きな書き出し"));
  auto* text = new QLabel(
      QString::fromUtf8(printing ? "この印刷は %1 ページになり、PDF にするとおよそ %2 です。"
                                 : "この書き出しは %1 ページ、およそ %2 の PDF になります。")
              .arg(Grouped(pages), ByteSizeText(bytesPerPage * static_cast<double>(pages))) +
          "\n" +
          QString::fromUtf8(printing ? "すべての経路を印刷するか、経路の範囲を選んでください。"
                                     : "すべての経路を書き出すか、経路の範囲を選んでください。"),
      this);
  text->setWordWrap(true);
  all_->setText(QString::fromUtf8("すべての経路 (%1 – %2)").arg(Grouped(first), Grouped(last)));
  for (QSpinBox* box : {from_, to_}) {
    box->setRange(AsInt(first), AsInt(last));
    box->setGroupSeparatorShown(true);
    box->setMinimumWidth(120);
  }
  from_->setAccessibleName(QString::fromUtf8("最初の経路"));
  to_->setAccessibleName(QString::fromUtf8("最後の経路"));
  // A range offered first: the first hundred pages' paths.
  from_->setValue(AsInt(first));
  std::uint64_t paths = 1;
  while (first + paths * 2 - 1 <= last && pagesFor_(paths * 2) <= 100) paths *= 2;
  to_->setValue(AsInt(first + paths - 1));
  range_->setChecked(true);

  auto* grid = new QGridLayout;
  grid->addWidget(all_, 0, 0, 1, 5);
  grid->addWidget(range_, 1, 0);
  grid->addWidget(from_, 1, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("から"), this), 1, 2);
  grid->addWidget(to_, 1, 3);
  grid->addWidget(new QLabel(QString::fromUtf8("まで"), this), 1, 4);
  grid->addWidget(rangePages_, 2, 1, 1, 4);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(printing ? "印刷" : "書き出す"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  // Typing in a box chooses the range; each end keeps the other's side.
  connect(from_, &QSpinBox::valueChanged, this, [this](int v) {
    range_->setChecked(true);
    if (to_->value() < v) to_->setValue(v);
    ShowRangePages();
  });
  connect(to_, &QSpinBox::valueChanged, this, [this](int v) {
    range_->setChecked(true);
    if (from_->value() > v) from_->setValue(v);
    ShowRangePages();
  });
  ShowRangePages();
}

void LargePrintQuestion::ShowRangePages() {
  const std::uint64_t pages =
      pagesFor_(static_cast<std::uint64_t>(to_->value() - from_->value()) + 1);
  rangePages_->setText(QString::fromUtf8("範囲は %1 ページ、およそ %2")
                           .arg(Grouped(pages),
                                ByteSizeText(bytesPerPage_ * static_cast<double>(pages))));
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> LargePrintQuestion::Chosen() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  if (all_->isChecked()) return std::make_pair(first_, last_);
  return std::make_pair(static_cast<std::uint64_t>(from_->value()),
                        static_cast<std::uint64_t>(to_->value()));
}

}  // namespace zenkora
