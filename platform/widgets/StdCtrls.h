// Label, button, combo box, edit box and check box on Qt Widgets. The three
// that a run reads or writes implement output's interfaces of the same
// names (output/Controls.h), hence the "Control" in their class names.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>

#include "output/Controls.h"
#include "platform/widgets/Forms.h"

namespace zenkora {

class TLabel : public QLabel {
 public:
  using QLabel::QLabel;
};

class TButton : public QPushButton {
 public:
  // A button in the form's client area, whose OnClick runs through
  // owner.Dispatch.
  explicit TButton(TForm& owner);
  std::function<void(TObject* sender)> OnClick;
};

// A drop-down list with an editable text field.
class TComboBoxControl : public QComboBox, public TComboBox {
 public:
  explicit TComboBoxControl(QWidget* parent);
  // A typed text counts only through the item that it names exactly (case
  // aside); a text that names none gives -1.
  int ItemIndex() const override;
  void SetItemIndex(int index);
};

class TEditControl : public QLineEdit, public TEdit {
 public:
  using QLineEdit::QLineEdit;
  std::string Text() const override;
  void SetText(const std::string& text) override;
};

class TCheckBoxControl : public QCheckBox, public TCheckBox {
 public:
  using QCheckBox::QCheckBox;
  bool Checked() const override { return isChecked(); }
};

}  // namespace zenkora
