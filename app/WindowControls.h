#pragma once

#include "output/RunHost.h"

namespace zenkora {

// The window as a run sees it: its size boxes, print box, count box and
// sheet, and the program's printer. TForm1's fields carry the same names
// as RunHost's operations, so this view stands between them.
class WindowControls : public RunHost {
 public:
  WindowControls(TComboBox& tate, TComboBox& yoko, TCheckBox& print, TEdit& su, TImage& image)
      : tate_(tate), yoko_(yoko), print_(print), su_(su), image_(image) {}
  TComboBox& TateCB() override { return tate_; }
  TComboBox& YokoCB() override { return yoko_; }
  TCheckBox& PrintCB() override { return print_; }
  TEdit& SuEdit() override { return su_; }
  TImage& Image1() override { return image_; }
  TPrinter& Printer() override;

 private:
  TComboBox& tate_;
  TComboBox& yoko_;
  TCheckBox& print_;
  TEdit& su_;
  TImage& image_;
};

}  // namespace zenkora
