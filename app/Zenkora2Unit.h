// The main window: its stored layout, its menus and its commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/RunStatus.h"
#include "app/TotalCount.h"
#include "output/PathStore.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "search/SearchState.h"

class QAction;
class QTimer;

namespace zenkora {

class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& application);
  ~TForm1() override;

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

  // ファイル
  QAction* SaveSheetItem;
  QAction* ExportPdfItem;
  QAction* QuitItem;
  // 計算
  QAction* CountItem;
  QAction* FastSearchItem;
  QAction* SampleItem;
  // ヘルプ
  QAction* AboutItem;

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void SaveSheetItemClick();
  void ExportPdfItemClick();
  void CountItemClick();
  void FastSearchItemClick();
  void SampleItemClick();
  void AboutItemClick();

  // The file commands' work once their dialogs have named the file: the
  // shown sheet as PNG, and the last run's tiles as a print job in PDF.
  void SaveSheetPng(const std::string& path);
  void ExportPdf(const std::string& path);
  // The count command's work: the exact total of the grid in the boxes,
  // shown in a message and kept in the caption.
  void ShowPathCount();
  // The random paths command's work once asked how many: count uniformly
  // random paths of the grid in the boxes, drawn from seed, run as the
  // buttons run their searches.
  // REQUIRES: 1 <= count <= kMaxSamples.
  void DrawSamples(int count, std::uint64_t seed);

  // Where exact totals come from: the frontier counter unless set here.
  // Without one, runs show no total and the count command is disabled.
  void SetTotalSource(TotalSource source);
  // Grids whose narrower side is at most this are counted before a run
  // starts, being quick to count; wider ones beside the run.
  int QuickCountSide = 13;

  // The paths of the last run, for PDF に書き出す.
  const PathStore& LastPaths() const { return lastPaths_; }

 private:
  class Run;
  friend class Run;

  // The run lock: what no command may use while another runs.
  TCommandRun Lock();
  // Runs work on a thread of its own, the window live and locked as for a
  // run meanwhile; rethrows what work threw.
  void RunBeside(const std::function<void()>& work);
  void UpdateItems();
  void ShowStatus();
  // Sets the status's total for its grid: known, counted now, or counted
  // beside the run.
  void StartTotal();
  // Takes a total counted beside a run into the status; true when it came.
  bool PickUpTotal();

  QString storedCaption_;
  std::optional<RunStatus> status_;
  TotalSource totalSource_;
  TotalCount totals_;
  std::optional<TotalCount::Result> knownTotal_;
  QTimer* totalPoll_;
  PathStore lastPaths_;
  bool havePaths_ = false;
};

// The one main window, set when the application creates it.
extern TForm1* Form1;

// The record that every run works on, for the whole life of the program.
extern SearchState State;

}  // namespace zenkora
