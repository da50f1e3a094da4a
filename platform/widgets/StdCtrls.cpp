#include "platform/widgets/StdCtrls.h"

namespace zenkora {

TButton::TButton(TForm& owner) : QPushButton(owner.ClientArea()) {
  connect(this, &QPushButton::clicked, this, [this, &owner] {
    if (OnClick) owner.Dispatch([this] { OnClick(this); });
  });
}

TComboBoxControl::TComboBoxControl(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // Neither completing a typed text nor adding it to the items: the text
  // stays what was typed, and selects an item only by naming it.
  setCompleter(nullptr);
  setInsertPolicy(QComboBox::NoInsert);
}

int TComboBoxControl::ItemIndex() const {
  const QString text = currentText();
  const int current = currentIndex();
  if (current >= 0 && itemText(current) == text) return current;
  return findText(text, Qt::MatchFixedString);
}

void TComboBoxControl::SetItemIndex(int index) { setCurrentIndex(index); }

std::string TEditControl::Text() const { return text().toStdString(); }

void TEditControl::SetText(const std::string& text) { setText(QString::fromStdString(text)); }

}  // namespace zenkora
