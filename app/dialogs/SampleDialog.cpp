#include "app/dialogs/SampleDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>

#include <limits>

#include "app/dialogs/TypedNumber.h"
#include "output/Commands.h"
#include "platform/Grouped.h"

namespace zenkora {
namespace {

// "18,446,744,073,709,551,615"
QString LargestSeed() {
  return Grouped(std::numeric_limits<std::uint64_t>::max());
}

}  // namespace

SampleDialog::SampleDialog(QWidget* parent)
    : QDialog(parent),
      count_(new QSpinBox(this)),
      seed_(new QLineEdit(this)),
      hint_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(QString::fromUtf8("ランダムな経路"));
  setObjectName(QStringLiteral("sampleDialog"));
  count_->setRange(1, kMaxSamples);
  count_->setValue(100);
  count_->setGroupSeparatorShown(true);
  seed_->setPlaceholderText(QString::fromUtf8("空欄なら新しいシード"));
  seed_->setToolTip(
      QString::fromUtf8("同じシードなら同じ経路が同じ順に描かれます (0 から %1)").arg(LargestSeed()));
  // Wide enough for its hint and for the largest seed, each whole: the
  // frame and Qt's margin of 2 pixels either side, and a little room.
  const QFontMetrics metrics(seed_->font());
  const int text = std::max(metrics.horizontalAdvance(seed_->placeholderText()),
                            metrics.horizontalAdvance(QString::number(
                                std::numeric_limits<qulonglong>::max())));
  const int frame = seed_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, seed_);
  seed_->setMinimumWidth(text + 2 * frame + 4 + metrics.averageCharWidth());
  hint_->setWordWrap(true);
  auto* form = new QFormLayout(this);
  form->addRow(QString::fromUtf8("描く経路の数 (1 から %1):")
                   .arg(Grouped(static_cast<std::uint64_t>(kMaxSamples))),
               count_);
  form->addRow(QString::fromUtf8("シード:"), seed_);
  form->addRow(hint_);
  form->addRow(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(seed_, &QLineEdit::textChanged, this, [this] { Check(); });
  Check();
  count_->setFocus();
  count_->selectAll();
}

int SampleDialog::Count() const { return count_->value(); }

std::optional<std::uint64_t> SampleDialog::Seed() const {
  return TypedNumber(seed_->text(), std::numeric_limits<std::uint64_t>::max());
}

bool SampleDialog::Acceptable() const { return seed_->text().trimmed().isEmpty() || Seed(); }

void SampleDialog::Check() {
  const bool ok = Acceptable();
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(ok);
  hint_->setText(ok ? QString::fromUtf8("同じシードなら同じ経路が描かれます。空欄なら新しいシードを選びます。")
                    : QString::fromUtf8("シードは 0 から %1 の整数です。").arg(LargestSeed()));
}

std::optional<SampleDialog::Answer> SampleDialog::Ask(QWidget* parent) {
  SampleDialog ask(parent);
  if (ask.exec() != QDialog::Accepted) return std::nullopt;
  const std::optional<std::uint64_t> seed = ask.Seed();
  return Answer{ask.Count(), seed ? *seed : FreshSeed()};
}

}  // namespace zenkora
