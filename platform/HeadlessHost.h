// The window's controls without a window: what the runner, the benchmarks
// and the tests give a run when there is no display.
#pragma once

#include <functional>
#include <memory>

#include "platform/HeadlessImage.h"
#include "output/RunHost.h"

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

class HeadlessHost : public RunHost {
 public:
  // Selects the items of a rows x columns grid (sides 1 to 16), as a user
  // would in the two boxes.
  HeadlessHost(int rows, int columns);
  ~HeadlessHost() override;

  // Ticks the print box and makes printer the one Printer() returns; null
  // unticks it again.
  void SetPrinter(TPrinter* printer);

  TComboBox& TateCB() override { return tate_; }
  TComboBox& YokoCB() override { return yoko_; }
  TCheckBox& PrintCB() override { return print_; }
  TEdit& SuEdit() override { return su_; }
  TImage& Image1() override { return image_; }
  HeadlessImage& Image() { return image_; }
  // Without a printer given, one that fails on first use.
  TPrinter& Printer() override;

  bool KeepAlive(const RunProgress& progress) override {
    return OnKeepAlive && OnKeepAlive(progress);
  }
  void TileDrawn(const PathArray& X, const PathArray& Y, int moveCount) override {
    if (OnTileDrawn) OnTileDrawn(X, Y, moveCount);
  }

  std::function<bool(const RunProgress&)> OnKeepAlive;
  std::function<void(const PathArray&, const PathArray&, int)> OnTileDrawn;

 private:
  HeadlessComboBox tate_;
  HeadlessComboBox yoko_;
  HeadlessCheckBox print_;
  HeadlessEdit su_;
  HeadlessImage image_;
  TPrinter* printer_ = nullptr;
  std::unique_ptr<TPrinter> noPrinter_;
};

}  // namespace zenkora
