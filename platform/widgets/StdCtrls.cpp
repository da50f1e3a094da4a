#include "platform/widgets/StdCtrls.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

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

void TEditControl::SetText(const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (font() != shrunk_) designed_ = font();
  QFont fitted = designed_;
  // The room QLineEdit leaves its text: the frame and its small inner margins.
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const QMargins margins = textMargins();
  const int room = width() - 2 * frame - margins.left() - margins.right() - 6;
  const int wide = QFontMetrics(designed_).horizontalAdvance(shown);
  if (room > 0 && wide > room) {
    const double scale = static_cast<double>(room) / wide;
    if (designed_.pixelSize() > 0)
      fitted.setPixelSize(std::max(6, static_cast<int>(designed_.pixelSize() * scale)));
    else
      fitted.setPointSizeF(std::max(5.0, designed_.pointSizeF() * scale));
    shrunk_ = fitted;
  }
  if (fitted != font()) setFont(fitted);
  setText(shown);
  setCursorPosition(0);  // what still does not fit is cut at its end, not its start
}

}  // namespace zenkora
