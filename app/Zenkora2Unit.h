// The main window: its stored layout and its handlers. Each handler asks
// the window's rooms to do its work: WindowRun for a run of a way of
// answering, the GridTotals for a count, app/files for a file, the SizeBox
// for what was typed, app/dialogs for what is asked, WindowSettings for
// what is kept between launches, the SheetView and the OpenedTile for the
// sheet, PrintCommands for the print dialog, its preview and the PDF
// export. Its menus are WindowMenus's table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/RunWindow.h"
#include "app/WindowMenus.h"
#include "app/dialogs/SizeBox.h"
#include "app/printing/PrintCommands.h"
#include "app/settings/WindowSettings.h"
#include "app/ComputedSheet.h"
#include "app/sheet/OpenedTile.h"
#include "app/sheet/SheetView.h"
#include "app/status/StatusFields.h"
#include "app/status/WindowCaption.h"
#include "app/totals/GridTotals.h"
#include "output/PathStore.h"
#include "output/Ways.h"
#include "platform/widgets/ExtCtrls.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/StdCtrls.h"
#include "search/SearchState.h"

namespace zenkora {

class TForm1 : public TForm, public WindowMenus, private RunWindow {
 public:
  explicit TForm1(TApplication& application);
  ~TForm1() override;

  TButton* Button1;
  SizeBox* TateCB;
  SizeBox* YokoCB;
  // The sheet's view: every tile of the last run (a TScrollBox).
  SheetView* ScrollBox1;
  // The sheet's bitmap, which the runs draw on and シートを画像で保存…
  // writes; it is shown through ScrollBox1.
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
  void SaveSheetItemClick();
  void ExportPdfItemClick();
  void CopySeedItemClick();
  void CountItemClick();
  void FastSearchItemClick();
  void SampleItemClick();
  void GoToItemClick();
  void AboutItemClick();

  // The file commands' work once their dialogs have named the file: the
  // shown sheet as PNG, and the last run's tiles as pages in PDF, of the
  // style Printing() has. Their progress shows in the status bar, and Esc
  // stops them; the status bar names the file afterwards.
  void SaveSheetPng(const std::string& path);
  void ExportPdf(const std::string& path);
  // The path the file commands' dialogs propose, in the folder last saved
  // to: zenkora-7x7.png, zenkora-9x9-seed6397047830883927739.pdf.
  QString ProposedPath(const char* suffix) const;
  // The random paths command's work once asked how many: count uniformly
  // random paths of the grid in the boxes, drawn from seed, run as the
  // buttons run their searches.
  // REQUIRES: 1 <= count <= kMaxSamples.
  void DrawSamples(int count, std::uint64_t seed);
  // The go-to command's work once asked which path: its tile selected and
  // in view.
  void GoToPath(TileNumber number);
  // Opens the tile of path number large in the viewer.
  void OpenTile(TileNumber number);
  // The viewer, once a tile has been opened; else null.
  TileViewer* Viewer() const { return opened_->Viewer(); }

  // Whether both size boxes name a side; if not, the first that does not
  // is marked and given the focus, and the status bar says what it takes.
  // A command reads the sizes only after this.
  bool SizesTyped();

  // What the window keeps of itself now, as the next launch will find it.
  WindowMemory Memory() const;

  // Where exact totals come from: the frontier counter unless set here.
  // Without one, runs show no total and the count command is disabled.
  void SetTotalSource(TotalSource source);
  // The grids' totals, for their settings.
  GridTotals& Totals() override { return totals_; }
  // The status bar's fields, and among them the progress of a command
  // going on.
  StatusFields& Status() const { return *status_; }
  StatusBarProgress& Progress() override { return status_->Progress(); }

  // The paths of the last run: the sheet's tiles, and PDF に書き出す's.
  const PathStore& LastPaths() const { return lastPaths_; }
  // 印刷…, 印刷プレビュー… and PDF に書き出す…'s work.
  PrintCommands& Printing() { return *printing_; }

 private:
  // Closing keeps what is to be remembered.
  void closeEvent(QCloseEvent* event) override;
  // A menu item's tip goes to the status bar's message field.
  bool event(QEvent* event) override;
  // After a file was written: its folder is the one the next dialog opens
  // in, and the status bar names it for a while.
  void Saved(const std::string& path, const QString& notice);

  // RunWindow: what a run uses of the window.
  RunHost& Controls() override { return *controls_; }
  RunLock Lock() override;
  WindowCaption& Caption() override { return *caption_; }
  void ShowNotice(const QString& text) override { status_->ShowMessage(text); }
  PathStore& LastRun() override { return lastPaths_; }
  void ScrollSheetToTop() override;
  void TilesFound() override;
  void RunEnded() override;
  // A search of the buttons or the 計算 menu, run in the window.
  void RunSearch(const Way& way);
  // The items that depend on what there is: a sheet to save, a run to
  // export, a seed to copy, a counter.
  void UpdateItems();
  // Says in the status bar which tile is selected, of how many paths found,
  // and what its moves are; again whenever a run finds more.
  void ShowSelection();

  std::unique_ptr<TImageControl> image_;
  std::unique_ptr<RunHost> controls_;
  GridTotals totals_;
  WindowCaption* caption_;
  StatusFields* status_;
  PathStore lastPaths_;
  std::unique_ptr<PrintCommands> printing_;
  // The sheet shows the tiles of a run: there is something to save.
  bool sheetShown_ = false;
  WindowSettings settings_;
  WindowMemory memory_;
  std::unique_ptr<OpenedTile> opened_;
  // 高速列挙's sheet of a grid with too many paths to keep.
  ComputedSheet computed_;
};

// The one main window, set when the application creates it.
extern TForm1* Form1;

// The record that every run works on, for the whole life of the program.
extern SearchState State;

}  // namespace zenkora
