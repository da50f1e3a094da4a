// The size boxes, the print box and the count box without a window: plain
// values behind the controls' interfaces, for the headless host and the
// tests' fakes.
#pragma once

#include <string>

#include "output/Controls.h"

namespace zenkora {

class HeadlessComboBox : public TComboBox {
 public:
  int ItemIndex() const override { return index_; }
  void SetItemIndex(int index) { index_ = index; }

 private:
  int index_ = 0;
};

class HeadlessCheckBox : public TCheckBox {
 public:
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }

 private:
  bool checked_ = false;
};

class HeadlessEdit : public TEdit {
 public:
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

// The four of a host, held together so that a host can hand them to
// ControlsHost before its own members are made (a base made first).
struct HeadlessControls {
  HeadlessComboBox tate;
  HeadlessComboBox yoko;
  HeadlessCheckBox print;
  HeadlessEdit su;
};

}  // namespace zenkora
