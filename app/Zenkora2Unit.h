// The main window: its stored layout and its three commands.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "search/SearchState.h"

namespace zenkora {

class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& application);

  TButton* Button1;
  TComboBoxControl* TateCB;
  TComboBoxControl* YokoCB;
  TScrollBox* ScrollBox1;
  TImageControl* Image1;
  TLabel* Label1;
  TLabel* Label2;
  TEditControl* SuEdit;
  TButton* Button2;
  TButton* Button3;
  TCheckBoxControl* PrintCB;

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
};

// The one main window, set when the application creates it.
extern TForm1* Form1;

// The record that every run works on, for the whole life of the program.
extern SearchState State;

}  // namespace zenkora
