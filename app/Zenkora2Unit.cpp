/*
 * Builds the main window and turns its buttons and menu items into work. A search passes from
 * RunSearch to WindowRun, which calls back into ScrollSheetToTop as it starts, TilesFound while it
 * goes on and RunEnded once its lock is gone. The runs share State and lastPaths_, while
 * sheetShown_ tells whether a run's tiles are on the sheet. Code that changes sheetShown_ or the
 * source of totals calls UpdateItems afterwards, or the menus would offer the wrong commands. What
 * the window remembers is loaded at the end of the constructor and saved when a close is accepted.
 */
#include "app/Zenkora2Unit.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>

#include "app/PathCountCommand.h"
#include "app/WindowControls.h"
#include "app/WindowMenus.h"
#include "app/WindowRun.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/GoToDialog.h"
#include "app/dialogs/SampleDialog.h"
#include "app/files/SheetFiles.h"
#include "output/Commands.h"
#include "output/Sheet.h"
#include "platform/Grouped.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/StoredFont.h"

namespace zenkora {

TForm1* Form1 = nullptr;
SearchState State;

namespace {

constexpr const char* kFace = "Segoe UI";

// How long the status bar names a file just saved or a seed just copied.
constexpr int kNoticeMilliseconds = 6000;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TForm1::TForm1(TApplication& application) : TForm(application), totals_(CountedTotals()) {
  SetCaption("Zenkora２   ver.1.01      ( by Zenkora developers   2026.4.8 )");
  setWindowIcon(QIcon(QStringLiteral(":/icons/zenkora.svg")));
  setBackgroundRole(QPalette::Window);
  setFont(StoredFont(kFace, -15));
  QWidget* client = ClientArea();

  Button1 = new TButton(*this);
  TateCB = new SizeBox(client, Text("縦"), Text("グリッドの行の数"));
  YokoCB = new SizeBox(client, Text("横"), Text("グリッドの列の数"));
  ScrollBox1 = new SheetView(client, lastPaths_);
  opened_ = std::make_unique<OpenedTile>(*this, *ScrollBox1);
  image_ = std::make_unique<TImageControl>();
  Image1 = image_.get();
  Label1 = new TLabel(Text("縦"), client);
  Label2 = new TLabel(Text("横"), client);
  SuEdit = new TEditControl(client);
  Button2 = new TButton(*this);
  Button3 = new TButton(*this);
  PrintCB = new TCheckBoxControl(Text("印刷する"), client);

  // The stored layout, in creation order: bounds and font height (0: the
  // form's); then what a screen reader calls a control and what a pointer
  // resting on it explains.
  const struct {
    QWidget* control;
    int left, top, width, height, fontHeight;
    const char* name;
    const char* tip;
  } layout[] = {
      {Button1, 360, 21, 96, 27, -15, "４進数で探す", "４進数の探索: 方向の数字を数え上げて経路を探す"},
      {TateCB, 56, 20, 49, 31, -17, "縦 (行の数)", nullptr},
      {YokoCB, 152, 20, 49, 31, -17, "横 (列の数)", nullptr},
      {ScrollBox1, 24, 71, 850, 440, 0, "経路のシート",
       "クリックでタイルを選び、ダブルクリックか Enter で大きく表示します"},
      {Label1, 33, 17, 17, 23, -17, nullptr, nullptr},
      {Label2, 129, 19, 17, 23, -17, nullptr, nullptr},
      {SuEdit, 700, 16, 141, 43, -25, "見つかった経路の数", nullptr},
      {Button2, 464, 21, 96, 27, -15, "再帰関数で探す", "再帰関数の探索: 深さ優先で経路を探す"},
      {Button3, 568, 21, 96, 27, -15, "クリア", "見つかった数とシートを消す"},
      {PrintCB, 240, 24, 97, 17, 0, "印刷する", nullptr},
  };
  for (const auto& c : layout) {
    c.control->setGeometry(c.left, c.top, c.width, c.height);
    if (c.fontHeight != 0) c.control->setFont(StoredFont(kFace, c.fontHeight));
    if (c.name) c.control->setAccessibleName(Text(c.name));
    if (c.tip) c.control->setToolTip(Text(c.tip));
  }
  Button1->setText(Text("４進数"));
  Button2->setText(Text("再帰関数"));
  Button3->setText(Text("クリア"));
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

  // The stored order, the sheet (which takes no focus there) moved last.
  QWidget* tabOrder[] = {Button1, TateCB, YokoCB, SuEdit, Button2, Button3, PrintCB, ScrollBox1};
  // Each call links one control to the one before it, so the eight controls take seven calls, made
  // from front to back; i starts at 1 because Button1 has no predecessor.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // The menus, above the stored layout, and what their items do.
  MakeMenus(*MenuBar(), *this);
  // The handlers reach printing_ and the sheet through this when an item is triggered, not now;
  // printing_ is still null here and is made further down.
  const std::pair<QAction*, std::function<void()>> handlers[] = {
      {SaveSheetItem, [this] { SaveSheetItemClick(); }}, {ExportPdfItem, [this] { ExportPdfItemClick(); }},
      {PrintItem, [this] { printing_->Print(); }},       {PreviewItem, [this] { printing_->Preview(); }},
      {QuitItem, [this] { close(); }},                   {CopySeedItem, [this] { CopySeedItemClick(); }},
      {CountItem, [this] { CountItemClick(); }},         {FastSearchItem, [this] { FastSearchItemClick(); }},
      {SampleItem, [this] { SampleItemClick(); }},       {FirstItem, [this] { ScrollBox1->GoToFirst(); }},
      {LastItem, [this] { ScrollBox1->GoToLast(); }},    {GoToItem, [this] { GoToItemClick(); }},
      {ZoomInItem, [this] { ScrollBox1->ZoomIn(); }},    {ZoomOutItem, [this] { ScrollBox1->ZoomOut(); }},
      {ActualSizeItem, [this] { ScrollBox1->SetZoom(100); }}, {AboutItem, [this] { AboutItemClick(); }},
  };
  // The connection keeps its own copy of handler, since the table is a local that goes when the
  // constructor returns. A reference to it would dangle by the first click.
  for (const auto& [item, handler] : handlers)
    connect(item, &QAction::triggered, this, [this, handler] { Dispatch(handler); });

  // The area below the menu bar is the stored size; the sheet's box grows
  // and shrinks with the window, which may not shrink below what the row of
  // controls needs.
  SetClientSize(901, 532);
  // The rightmost control of the row, SuEdit, ends at 700 + 141 = 841, so a width of 860 leaves 19
  // beside it. A control moved or widened past that needs a larger minimum.
  client->setMinimumSize(860, 240);
  AnchorRightBottom(ScrollBox1);

  // The number is ignored because ShowSelection asks the sheet itself, which lets TilesFound and
  // RunEnded use it as well.
  ScrollBox1->OnSelect = [this](TileNumber) { ShowSelection(); };
  ScrollBox1->OnOpen = [this](TileNumber number) { OpenTile(number); };

  controls_ = std::make_unique<WindowControls>(*TateCB, *YokoCB, *PrintCB, *SuEdit, *Image1);
  caption_ = new WindowCaption(*this);
  status_ = new StatusFields(*StatusBar());
  // Connected after status_ is made, which it dereferences, and before the remembered zoom is
  // applied below.
  ScrollBox1->OnZoom = [this](int percent) { status_->ShowZoom(percent); };
  printing_ = std::make_unique<PrintCommands>(
      PrintCommands::Window{this, [this] { return Lock(); }, &status_->Progress(), status_}, lastPaths_);

  // What the last launch kept; nothing on the first, which keeps the
  // stored layout.
  memory_ = settings_.Load();
  // A value missing from the settings leaves its control as the layout above made it.
  if (memory_.rows) TateCB->SetSide(*memory_.rows);
  if (memory_.columns) YokoCB->SetSide(*memory_.columns);
  if (memory_.print) PrintCB->setChecked(*memory_.print);
  RestoreGeometry(memory_.geometry);
  // Zoom is stored as a fraction and shown in whole percent. The 0.5 rounds to the nearest: 0.29 *
  // 100 comes out just under 29 in floating point, and the cast alone would cut it to 28.
  if (memory_.zoom) ScrollBox1->SetZoom(static_cast<int>(*memory_.zoom * 100 + 0.5));
  // Three cases: a stored true gives Numbered, a stored false Described, and no stored value
  // leaves the style that PrintCommands began with.
  if (memory_.numbered)
    printing_->SetStyle(*memory_.numbered ? PageStyle::Numbered : PageStyle::Described);

  UpdateItems();
  Button1->setFocus();
}

TForm1::~TForm1() = default;

// The caller owns the lock and keeps it for as long as the work lasts: WindowRun as a member,
// SaveSheetPng in a block of its own. A new command that must not start during a run belongs in
// this list.
RunLock TForm1::Lock() {
  // The sheet scrolls and zooms during a run; asking for a path number
  // would hold the run up.
  return RunLock(*this, {Button1, Button2, Button3, TateCB, YokoCB, PrintCB, SuEdit},
                 {SaveSheetItem, ExportPdfItem, PrintItem, PreviewItem, CopySeedItem, CountItem,
                  FastSearchItem, SampleItem, GoToItem, AboutItem});
}

// Read from the controls as they stand, except the folder, which no control shows and which is
// carried over from memory_. The zoom goes back to a fraction, 125 percent to 1.25, to match what
// the constructor multiplies out.
WindowMemory TForm1::Memory() const {
  return {.rows = TateCB->Side(), .columns = YokoCB->Side(), .print = PrintCB->isChecked(),
          .geometry = saveGeometry(), .folder = memory_.folder, .zoom = ScrollBox1->Zoom() / 100.0,
          .numbered = printing_->Style() == PageStyle::Numbered};
}

// Returning true ends the handling here, so the base class does not show the tip a second way. Qt
// also sends an empty tip when the pointer leaves an item, and that goes to ShowTip too.
bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    status_->ShowTip(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return TForm::event(event);
}

// The base class decides first, as it may refuse the close; the settings are written once the
// event is still accepted after that.
void TForm1::closeEvent(QCloseEvent* event) {
  TForm::closeEvent(event);
  if (event->isAccepted()) Dispatch([this] { settings_.Save(Memory()); });
}

bool TForm1::SizesTyped() {
  const auto tell = [this](const QString& message) {
    status_->ShowMessage(message, 2 * kNoticeMilliseconds);
  };
  // The && stops at the first box that fails, so YokoCB is not asked, and cannot take the focus or
  // replace the message, while TateCB is wrong. The message stays for 2 * 6000 ms, twice as long
  // as an ordinary notice.
  return TateCB->Typed(tell) && YokoCB->Typed(tell);
}

// WindowRun's constructor calls this after it has cleared lastPaths_ and set its size, so the view
// starts on the new run's store. The opened tile and any computed sheet belong to what was shown
// before and go away here.
void TForm1::ScrollSheetToTop() {
  opened_->Hide();
  ScrollBox1->StartRun();
  computed_.Close();
}

void TForm1::TilesFound() {
  // The count is taken before and after FollowRun because the selection's text contains it: with
  // tile 3 selected, 3 / 120 must become 3 / 150. When nothing was added the text is left alone.
  const std::uint64_t found = ScrollBox1->Found();
  ScrollBox1->FollowRun();
  if (ScrollBox1->Found() != found) ShowSelection();
}

void TForm1::RunEnded() {
  ScrollBox1->EndRun();
  ShowSelection();
  // A run that found no path leaves nothing worth saving, even if it went to its end.
  sheetShown_ = State.SolutionCount > 0;
  UpdateItems();
}

// Saving follows what the sheet shows, while export and the seed follow the stored run. The two
// can differ: clearing the sheet or opening a computed one sets sheetShown_ to false without
// resetting lastPaths_ here.
void TForm1::UpdateItems() {
  SaveSheetItem->setEnabled(sheetShown_);
  ExportPdfItem->setEnabled(lastPaths_.Added() > 0);
  PrintItem->setEnabled(lastPaths_.Added() > 0);
  PreviewItem->setEnabled(lastPaths_.Added() > 0);
  CopySeedItem->setEnabled(lastPaths_.Seed().has_value());
  CountItem->setEnabled(totals_.HasSource());
}

void TForm1::SetTotalSource(TotalSource source) {
  totals_.SetSource(std::move(source));
  UpdateItems();
}

void TForm1::Button1Click(TObject*) { RunSearch(kCounterSearchWay); }

void TForm1::Button2Click(TObject*) { RunSearch(kRecursiveSearchWay); }

void TForm1::FastSearchItemClick() {
  if (!SizesTyped()) return;
  const GridSides sides = SidesInBoxes(*controls_);
  opened_->Hide();
  // Open returns false when it does not take the grid, and the fast search then runs as an
  // ordinary run, whose RunEnded updates the items. When it returns true there is no run and no
  // RunEnded, so the lines below do that.
  if (!computed_.Open(*this, *ScrollBox1, *status_, sides.Rows, sides.Columns))
    return RunSearch(kFastSearchWay);
  sheetShown_ = false;
  UpdateItems();
}

void TForm1::RunSearch(const Way& way) {
  // Returns when the search has ended. Until then KeepAlive processes the window's messages, so
  // other handlers can be entered meanwhile; the lock's list is what holds back those that would
  // disturb State.
  if (SizesTyped()) WindowRun::Search(*this, State, way);
}

void TForm1::Button3Click(TObject*) {
  ClearSheet(*controls_);
  caption_->Clear();
  sheetShown_ = false;
  UpdateItems();
  opened_->Hide();
  ScrollBox1->Clear();
  computed_.Close();
}

QString TForm1::ProposedPath(const char* suffix) const {
  return memory_.ProposedPath(lastPaths_.Rows(), lastPaths_.Columns(), lastPaths_.Seed(), suffix);
}

void TForm1::SaveSheetItemClick() {
  const std::string path = AskFileToWrite(this, SheetFileTitle(lastPaths_, ScrollBox1->Found()),
                                          Text("PNG 画像 (*.png)"), "png", ProposedPath("png"));
  // An empty path means that no file was chosen, and nothing is written or reported.
  if (!path.empty()) SaveSheetPng(path);
}

void TForm1::SaveSheetPng(const std::string& path) {
  bool complete = false;
  {
    // The inner block releases the lock before the outcome is reported.
    RunLock lock = Lock();
    complete = WriteSheetFile(lock, *Image1, path, status_->Progress());
  }
  // Stopped by Esc or a close: what was at the path stays.
  if (complete) Saved(path, Text("シートを保存しました: %1"));
  else status_->ShowMessage(Text("画像の保存を中止しました (ファイルは書かれていません)"));
}

void TForm1::ExportPdfItemClick() {
  // Goes into the dialog as the present style and comes back as the chosen one, 1 for Numbered and
  // 0 for Described. It is kept below only if a file was named, so a cancelled dialog does not
  // change the style.
  int style = printing_->Style() == PageStyle::Numbered ? 1 : 0;
  const std::string path = AskFileToWrite(this, Text("PDF に書き出す"), PageStyleFilters(), style,
                                          "pdf", ProposedPath("pdf"));
  if (path.empty()) return;
  printing_->SetStyle(style == 1 ? PageStyle::Numbered : PageStyle::Described);
  ExportPdf(path);
}

void TForm1::ExportPdf(const std::string& path) {
  // The menu item is disabled without paths, but this method is public and can be called without
  // it.
  if (!lastPaths_.HoldsRun())
    throw Exception("There is no run whose tiles could be written to a PDF file.");
  // Stopped by Esc or a close, or not begun after the question: the
  // printer dropped the unended document, and what was at the path stays.
  if (printing_->ExportPdf(path)) Saved(path, Text("PDF に書き出しました: %1"));
  else status_->ShowMessage(Text("PDF の書き出しを中止しました (ファイルは書かれていません)"));
}

void TForm1::Saved(const std::string& path, const QString& notice) {
  status_->ShowMessage(notice.arg(memory_.Saved(path)), kNoticeMilliseconds);
}

void TForm1::CopySeedItemClick() {
  // Reading an empty optional below would be undefined, so a call without a seed does nothing.
  if (!lastPaths_.Seed()) return;
  const QString seed = QString::number(*lastPaths_.Seed());
  QGuiApplication::clipboard()->setText(seed);
  status_->ShowMessage(Text("シード %1 をコピーしました").arg(seed), kNoticeMilliseconds);
}

void TForm1::CountItemClick() {
  if (!SizesTyped()) return;
  if (!totals_.HasSource()) throw Exception("No counter is available.");
  const GridSides sides = SidesInBoxes(*controls_);
  ShowPathCount(*this, this, sides.Rows, sides.Columns);
}

void TForm1::SampleItemClick() {
  if (!SizesTyped()) return;
  // No answer means the dialog was dismissed, and nothing is drawn.
  if (const std::optional<SampleDialog::Answer> ask = SampleDialog::Ask(this))
    DrawSamples(ask->count, ask->seed);
}

void TForm1::DrawSamples(int count, std::uint64_t seed) {
  WindowRun::DrawSamples(*this, State, count, seed);
}

void TForm1::GoToItemClick() {
  if (const std::optional<TileNumber> number =
          AskPathNumber(this, ScrollBox1->Tiles(), ScrollBox1->Selected()))
    GoToPath(*number);
}

void TForm1::GoToPath(TileNumber number) { ScrollBox1->Select(number); }

void TForm1::OpenTile(TileNumber number) { opened_->Open(number); }

void TForm1::ShowSelection() {
  const TileNumber number = ScrollBox1->Selected();
  // Tiles are numbered from 1 and 0 means none is selected, which empties the field. The stored
  // paths are indexed from 0, so tile 1 shows the moves of path 0; without this return, number - 1
  // would be no valid index.
  if (number == 0) {
    status_->ShowSelection({});
    return;
  }
  status_->ShowSelection(Text("経路 %1 / %2   %3")
                             .arg(Grouped(number), Grouped(ScrollBox1->Found()),
                                  QString::fromStdString(ScrollBox1->Paths().Moves(number - 1))));
  opened_->Follow(number);
}

void TForm1::AboutItemClick() { ShowAbout(this); }

}  // namespace zenkora
