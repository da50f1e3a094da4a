#include "app/dialogs/SizeBox.h"

#include <QLineEdit>
#include <QPalette>

#include "app/dialogs/TypedNumber.h"
#include "search/Config.h"

namespace zenkora {

std::optional<int> SideOfText(const QString& text) {
  // The empty last item's text.
  if (text.isEmpty()) return kMaxSide;
  const std::optional<std::uint64_t> side = TypedNumber(text, kMaxSide);
  if (!side || *side < 1) return std::nullopt;
  return static_cast<int>(*side);
}

SizeBox::SizeBox(QWidget* parent, const QString& name, const QString& what)
    : TComboBoxControl(parent),
      name_(name),
      tip_(what + QString::fromUtf8(": %1 から %2 を選ぶか、1 から %3 を入力 (空の項目は %3)")
                      .arg(kFirstListedSide)
                      .arg(kLastListedSide)
                      .arg(kMaxSide)) {
  for (int side = kFirstListedSide; side <= kLastListedSide; ++side)
    addItem(QString::number(side));
  addItem(QString());
  SetItemIndex(0);
  setToolTip(tip_);
  connect(this, &QComboBox::editTextChanged, this, [this] { Mark(); });
}

int SizeBox::ItemIndex() const {
  return ItemIndexOfSide(Side().value_or(0));
}

void SizeBox::SetSide(int side) {
  if (side >= kFirstListedSide && side <= kLastListedSide)
    SetItemIndex(ItemIndexOfSide(side));
  else if (side == kMaxSide)
    SetItemIndex(count() - 1);
  else
    setEditText(QString::number(side));
}

QString SizeBox::Takes() {
  return QString::fromUtf8("一覧から選ぶか、%1 から %2 の整数を入力してください (全角の数字も使えます。空の項目は %2)")
      .arg(1)
      .arg(kMaxSide);
}

bool SizeBox::Typed(const std::function<void(const QString& message)>& tell) {
  if (Side()) return true;
  tell(QString::fromUtf8("%1 の「%2」は大きさではありません。%3").arg(name_, currentText(), Takes()));
  setFocus();
  lineEdit()->selectAll();
  return false;
}

void SizeBox::Mark() {
  const bool refused = !Side();
  QPalette palette;
  if (refused) palette.setColor(QPalette::Base, QColor(0xff, 0xd8, 0xd8));
  setPalette(palette);
  setToolTip(refused ? tip_ + QString::fromUtf8("\n「%1」は大きさではありません。").arg(currentText()) +
                           Takes()
                     : tip_);
}

}  // namespace zenkora
