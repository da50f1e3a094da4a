#include "app/Zenkora2Unit.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <algorithm>
#include <climits>

#include "app/Beside.h"
#include "app/PathCountCommand.h"
#include "app/SampleDialog.h"
#include "app/TileLayout.h"
#include "app/TileViewer.h"
#include "app/WindowControls.h"
#include "app/WindowRun.h"
#include "output/Commands.h"
#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "platform/Dialogs.h"
#include "platform/QtPrinter.h"
#include "platform/SheetPng.h"
#include "platform/StoredFont.h"

namespace zenkora {

TForm1* Form1 = nullptr;
SearchState State;

namespace {

constexpr const char* kFace = "Segoe UI";

// How long the status bar names a file just saved or a seed just copied.
constexpr int kNoticeMilliseconds = 6000;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Grouped(std::uint64_t n) { return QString::fromStdString(ToGroupedDecimal(n)); }

}  // namespace

TForm1::TForm1(TApplication& application) : TForm(application), totals_(CountedTotals()) {
  SetCaption("Zenkora２   ver.1.01      ( by Zenkora developers   2026.4.8 )");
  setWindowIcon(QIcon(QStringLiteral(":/icons/zenkora.svg")));
  setBackgroundRole(QPalette::Window);
  setFont(StoredFont(kFace, -15));
  QWidget* client = ClientArea();

  // What a pointer resting on a size box explains.
  const QString sides = Text("%1 から %2 を選ぶか、1 から %3 を入力 (空の項目は %3)")
                            .arg(kFirstListedSide)
                            .arg(kLastListedSide)
                            .arg(kMaxSide);
  Button1 = new TButton(*this);
  TateCB = new SizeBox(client, Text("グリッドの行の数: ") + sides);
  YokoCB = new SizeBox(client, Text("グリッドの列の数: ") + sides);
  ScrollBox1 = new SheetView(client, lastPaths_);
  image_ = std::make_unique<TImageControl>();
  Image1 = image_.get();
  Label1 = new TLabel(Text("縦"), client);
  Label2 = new TLabel(Text("横"), client);
  SuEdit = new TEditControl(client);
  Button2 = new TButton(*this);
  Button3 = new TButton(*this);
  PrintCB = new TCheckBoxControl(Text("印刷する"), client);

  // The stored layout, in creation order: bounds and font height (0: the
  // form's).
  const struct {
    QWidget* control;
    int left, top, width, height, fontHeight;
  } layout[] = {
      {Button1, 360, 21, 96, 27, -15},  {TateCB, 56, 20, 49, 31, -17},
      {YokoCB, 152, 20, 49, 31, -17},   {ScrollBox1, 24, 71, 850, 440, 0},
      {Label1, 33, 17, 17, 23, -17},    {Label2, 129, 19, 17, 23, -17},
      {SuEdit, 700, 16, 141, 43, -25},  {Button2, 464, 21, 96, 27, -15},
      {Button3, 568, 21, 96, 27, -15},  {PrintCB, 240, 24, 97, 17, 0},
  };
  for (const auto& c : layout) {
    c.control->setGeometry(c.left, c.top, c.width, c.height);
    if (c.fontHeight != 0) c.control->setFont(StoredFont(kFace, c.fontHeight));
  }
  Button1->setText(Text("４進数"));
  Button2->setText(Text("再帰関数"));
  Button3->setText(Text("クリア"));
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

  // The stored order, the sheet (which takes no focus there) moved last.
  QWidget* tabOrder[] = {Button1, TateCB, YokoCB, SuEdit, Button2, Button3, PrintCB, ScrollBox1};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // What a screen reader says, and what a pointer resting on a button
  // explains.
  const struct {
    QWidget* control;
    const char* name;
    QString tip;
  } described[] = {
      {TateCB, "縦 (行の数)", {}},
      {YokoCB, "横 (列の数)", {}},
      {PrintCB, "印刷する", {}},
      {Button1, "４進数で探す", Text("４進数の探索: 方向の数字を数え上げて経路を探す")},
      {Button2, "再帰関数で探す", Text("再帰関数の探索: 深さ優先で経路を探す")},
      {Button3, "クリア", Text("見つかった数とシートを消す")},
      {SuEdit, "見つかった経路の数", {}},
      {ScrollBox1, "経路のシート",
       Text("クリックでタイルを選び、ダブルクリックか Enter で大きく表示します")},
  };
  for (const auto& d : described) {
    d.control->setAccessibleName(Text(d.name));
    if (!d.tip.isEmpty()) d.control->setToolTip(d.tip);
  }

  // The menus, above the stored layout: where each item goes, its text,
  // keys, tip and handler.
  QMenu* file = MenuBar()->addMenu(Text("ファイル(&F)"));
  QMenu* edit = MenuBar()->addMenu(Text("編集(&E)"));
  QMenu* compute = MenuBar()->addMenu(Text("計算(&C)"));
  QMenu* view = MenuBar()->addMenu(Text("表示(&V)"));
  QMenu* help = MenuBar()->addMenu(Text("ヘルプ(&H)"));
  const struct {
    QAction** item;
    QMenu* menu;
    const char* text;
    QList<QKeySequence> keys;
    const char* tip;
    std::function<void()> handler;
  } menus[] = {
      {&SaveSheetItem, file, "シートを画像で保存…", {QKeySequence(Qt::CTRL | Qt::Key_S)},
       "表示中のシートを PNG 画像として保存します", [this] { SaveSheetItemClick(); }},
      {&ExportPdfItem, file, "PDF に書き出す…", {QKeySequence(Qt::CTRL | Qt::Key_E)},
       "直前の実行のすべてのタイルを印刷のページとして PDF に書き出します",
       [this] { ExportPdfItemClick(); }},
      {&QuitItem, file, "終了", {QKeySequence(Qt::CTRL | Qt::Key_Q)},
       "Zenkora を終了します (実行中なら止めてから)", [this] { close(); }},
      {&CopySeedItem, edit, "シードをコピー", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
       "直前のランダムな経路のシードをクリップボードにコピーします", [this] { CopySeedItemClick(); }},
      {&CountItem, compute, "経路の数を数える", {QKeySequence(Qt::CTRL | Qt::Key_N)},
       "縦と横の大きさのグリッドにある経路の正確な数を数えます", [this] { CountItemClick(); }},
      {&FastSearchItem, compute, "高速列挙", {QKeySequence(Qt::CTRL | Qt::Key_F)},
       "速い探索で経路を再帰関数と同じ順に列挙します", [this] { FastSearchItemClick(); }},
      {&SampleItem, compute, "ランダムな経路…", {QKeySequence(Qt::CTRL | Qt::Key_R)},
       "一様にランダムな経路を指定した数だけ描きます", [this] { SampleItemClick(); }},
      {&FirstItem, view, "先頭へ", {QKeySequence(Qt::CTRL | Qt::Key_Home)},
       "最初の経路のタイルを選び、シートの先頭を表示します",
       [this] { ScrollBox1->GoToFirst(); }},
      {&LastItem, view, "末尾へ", {QKeySequence(Qt::CTRL | Qt::Key_End)},
       "最後の経路のタイルを選び、シートの末尾を表示します", [this] { ScrollBox1->GoToLast(); }},
      {&GoToItem, view, "経路へ移動…", {QKeySequence(Qt::CTRL | Qt::Key_G)},
       "番号で指定した経路のタイルを選んで表示します", [this] { GoToItemClick(); }},
      // Ctrl+= too: on many keyboards + is a shifted =.
      {&ZoomInItem, view, "拡大", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
       "シートを拡大します (最大 400 %)", [this] { ScrollBox1->ZoomIn(); }},
      {&ZoomOutItem, view, "縮小", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
       "シートを縮小します (最小 25 %)。100 % 未満ではタイルを幅いっぱいに並べます",
       [this] { ScrollBox1->ZoomOut(); }},
      {&ActualSizeItem, view, "実寸", {QKeySequence(Qt::CTRL | Qt::Key_0)},
       "シートを 100 % で表示します", [this] { ScrollBox1->SetZoom(100); }},
      {&AboutItem, help, "Zenkora について", {QKeySequence(Qt::Key_F1)},
       "版、できること、Qt の版を表示します", [this] { AboutItemClick(); }},
  };
  for (const auto& m : menus) {
    if (m.item == &QuitItem || m.item == &ZoomInItem) m.menu->addSeparator();
    QAction* action = m.menu->addAction(Text(m.text));
    action->setShortcuts(m.keys);
    action->setStatusTip(Text(m.tip));
    connect(action, &QAction::triggered, this, [this, handler = m.handler] { Dispatch(handler); });
    *m.item = action;
  }

  // The area below the menu bar is the stored size; the sheet's box grows
  // and shrinks with the window, which may not shrink below what the row of
  // controls needs.
  SetClientSize(901, 532);
  client->setMinimumSize(860, 240);
  AnchorRightBottom(ScrollBox1);

  ScrollBox1->OnSelect = [this](std::uint64_t) { ShowSelection(); };
  ScrollBox1->OnOpen = [this](std::uint64_t number) { OpenTile(number); };

  controls_ = std::make_unique<WindowControls>(*TateCB, *YokoCB, *PrintCB, *SuEdit, *Image1);
  caption_ = new StatusCaption(*this);
  status_ = new StatusFields(*StatusBar());
  ScrollBox1->OnZoom = [this](int percent) { status_->ShowZoom(percent); };

  // What the last launch kept; nothing on the first, which keeps the
  // stored layout.
  memory_ = settings_.Load();
  if (memory_.rows) TateCB->SetSide(*memory_.rows);
  if (memory_.columns) YokoCB->SetSide(*memory_.columns);
  if (memory_.print) PrintCB->setChecked(*memory_.print);
  RestoreGeometry(memory_.geometry);
  if (memory_.zoom) ScrollBox1->SetZoom(static_cast<int>(*memory_.zoom * 100 + 0.5));

  UpdateItems();
  Button1->setFocus();
}

TForm1::~TForm1() = default;

RunLock TForm1::Lock() {
  // The sheet scrolls and zooms during a run; asking for a path number
  // would hold the run up.
  return RunLock(*this, {Button1, Button2, Button3, TateCB, YokoCB, PrintCB, SuEdit},
                 {SaveSheetItem, ExportPdfItem, CopySeedItem, CountItem, FastSearchItem,
                  SampleItem, GoToItem, AboutItem});
}

WindowMemory TForm1::Memory() const {
  WindowMemory m = memory_;
  m.rows = TateCB->Side();
  m.columns = YokoCB->Side();
  m.print = PrintCB->isChecked();
  m.geometry = saveGeometry();
  m.zoom = ScrollBox1->Zoom() / 100.0;
  return m;
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    status_->ShowTip(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return TForm::event(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  TForm::closeEvent(event);
  if (event->isAccepted()) Dispatch([this] { settings_.Save(Memory()); });
}

bool TForm1::SizesTyped() {
  for (SizeBox* box : {TateCB, YokoCB}) {
    if (box->Side()) continue;
    status_->ShowMessage(Text("%1 の「%2」は大きさではありません。%3")
                             .arg(box == TateCB ? Text("縦") : Text("横"), box->currentText(),
                                  SizeBox::Takes()),
                         2 * kNoticeMilliseconds);
    box->setFocus();
    box->lineEdit()->selectAll();
    return false;
  }
  return true;
}

void TForm1::ScrollSheetToTop() {
  if (viewer_) viewer_->hide();
  ScrollBox1->StartRun();
}

void TForm1::TilesFound() {
  const std::uint64_t found = ScrollBox1->Found();
  ScrollBox1->FollowRun();
  if (ScrollBox1->Found() != found) ShowSelection();
}

void TForm1::RunEnded() {
  ScrollBox1->EndRun();
  ShowSelection();
  sheetShown_ = State.SolutionCount > 0;
  UpdateItems();
}

void TForm1::UpdateItems() {
  SaveSheetItem->setEnabled(sheetShown_);
  ExportPdfItem->setEnabled(lastPaths_.Added() > 0);
  CopySeedItem->setEnabled(lastPaths_.Seed().has_value());
  CountItem->setEnabled(totals_.HasSource());
}

void TForm1::SetTotalSource(TotalSource source) {
  totals_.SetSource(std::move(source));
  UpdateItems();
}

void TForm1::Button1Click(TObject*) {
  if (!SizesTyped()) return;
  WindowRun run(*this, State, "試行", "running the counter search on the %1 x %2 grid");
  run.SetSearch("the counter search", true);
  run.Go([&] { return RunCounterSearch(State, run); });
}

void TForm1::Button2Click(TObject*) {
  if (!SizesTyped()) return;
  WindowRun run(*this, State, "呼び出し", "running the recursive search on the %1 x %2 grid");
  run.SetSearch("the recursive search", true);
  run.Go([&] { return RunRecursiveSearch(State, run); });
}

void TForm1::FastSearchItemClick() {
  if (!SizesTyped()) return;
  // Its steps are partial paths extended by a cell.
  WindowRun run(*this, State, "延長", "running the fast search on the %1 x %2 grid");
  run.SetSearch("the fast search", false);
  run.Go([&] { return RunFastSearch(State, run); });
}

void TForm1::Button3Click(TObject*) {
  ClearSheet(*controls_);
  caption_->Clear();
  sheetShown_ = false;
  UpdateItems();
  if (viewer_) viewer_->hide();
  ScrollBox1->Clear();
}

QString TForm1::ProposedPath(const char* suffix) const {
  QString name = QStringLiteral("zenkora-%1x%2").arg(lastPaths_.Rows()).arg(lastPaths_.Columns());
  if (lastPaths_.Seed()) name += QStringLiteral("-seed%1").arg(*lastPaths_.Seed());
  const QString folder =
      memory_.folder.isEmpty() || !QFileInfo(memory_.folder).isDir() ? QDir::homePath() : memory_.folder;
  return QDir(folder).filePath(name + "." + QString::fromLatin1(suffix));
}

void TForm1::SaveSheetItemClick() {
  // The image is the bitmap's rows: a long run's later tiles are not in it.
  QString title = Text("シートを画像で保存");
  const std::uint64_t found = ScrollBox1->Found();
  const std::uint64_t held =
      TileLayout(lastPaths_.Rows(), lastPaths_.Columns(), 100, 0).TilesAbove(SheetHeight, found);
  if (held < found)
    title += Text(" (画像に入るのは全 %1 本のうち先頭の %2 本)").arg(Grouped(found), Grouped(held));
  const std::string path =
      AskFileToWrite(this, title, Text("PNG 画像 (*.png)"), "png", ProposedPath("png"));
  if (!path.empty()) SaveSheetPng(path);
}

void TForm1::SaveSheetPng(const std::string& path) {
  const SheetBitmap* bitmap = Image1->Bitmap();
  const int width = Image1->Width();
  const int height = SheetRowsShown(*Image1);
  {
    RunLock lock = Lock();
    RunBeside(lock, "writing the sheet to " + path,
              [&](const std::atomic<bool>&) { WriteSheetPng(bitmap, width, height, path); });
  }
  Saved(path, Text("シートを保存しました: %1"));
}

void TForm1::ExportPdfItemClick() {
  const std::string path =
      AskFileToWrite(this, Text("PDF に書き出す"), Text("PDF (*.pdf)"), "pdf", ProposedPath("pdf"));
  if (!path.empty()) ExportPdf(path);
}

void TForm1::ExportPdf(const std::string& path) {
  if (!lastPaths_.HoldsRun())
    throw Exception("There is no run whose tiles could be written to a PDF file.");
  bool complete = true;
  {
    RunLock lock = Lock();
    RunBeside(lock, "writing the tiles to " + path, [&](const std::atomic<bool>& stop) {
      const std::unique_ptr<TPrinter> printer = MakePdfPrinter(path, kDefaultPdfDpi);
      complete = PrintPaths(lastPaths_, *printer, [&stop] { return stop.load(); });
    });
  }
  if (complete) {
    Saved(path, Text("PDF に書き出しました: %1"));
  } else {
    // Stopped by Esc or a close: the printer dropped the unended document,
    // and what was at the path stays.
    status_->ShowMessage(Text("PDF の書き出しを中止しました (ファイルは書かれていません)"));
  }
}

void TForm1::Saved(const std::string& path, const QString& notice) {
  const QFileInfo file(QString::fromStdString(path));
  memory_.folder = file.absolutePath();
  status_->ShowMessage(notice.arg(file.absoluteFilePath()), kNoticeMilliseconds);
}

void TForm1::CopySeedItemClick() {
  if (!lastPaths_.Seed()) return;
  const QString seed = QString::number(*lastPaths_.Seed());
  QGuiApplication::clipboard()->setText(seed);
  status_->ShowMessage(Text("シード %1 をコピーしました").arg(seed), kNoticeMilliseconds);
}

void TForm1::CountItemClick() {
  if (SizesTyped()) ShowPathCount();
}

void TForm1::ShowPathCount() {
  if (!totals_.HasSource()) throw Exception("No counter is available.");
  const GridSides sides = SidesInBoxes(*controls_);
  const std::optional<PathCount> total = CountForWindow(*this, sides.Rows, sides.Columns);
  if (!total) return;
  ShowMessage(this, Text("経路の数"),
              Text("%1 × %2 のグリッドの経路の数: %3")
                  .arg(sides.Rows)
                  .arg(sides.Columns)
                  .arg(QString::fromStdString(ToGroupedDecimal(*total))));
}

void TForm1::SampleItemClick() {
  if (!SizesTyped()) return;
  SampleDialog ask(this);
  if (ask.exec() != QDialog::Accepted) return;
  // A new seed unless one is given; the caption shows it, so that the same
  // draws can be made again.
  const std::optional<std::uint64_t> seed = ask.Seed();
  DrawSamples(ask.Count(), seed ? *seed : FreshSeed());
}

void TForm1::DrawSamples(int count, std::uint64_t seed) {
  // Its steps are draws. The sampler counts the grid's paths as it weighs
  // them, so the run needs no count of its own.
  WindowRun run(*this, State, "抽選", "drawing random paths on the %1 x %2 grid",
                WindowRun::Total::FromRun);
  run.SetSample(seed, count);
  run.Go([&] {
    const SampleTally sample = RunSample(State, run, count, seed);
    run.TotalFound(sample.Total);
    return sample.Tally;
  });
}

void TForm1::GoToItemClick() {
  const std::uint64_t tiles = ScrollBox1->Tiles();
  if (tiles == 0) {
    ShowMessage(this, Text("経路へ移動"), Text("シートに経路のタイルがありません。"));
    return;
  }
  // A spin box counts in int; no grid keeps that many paths in its memory
  // allowance.
  const int last = static_cast<int>(std::min<std::uint64_t>(tiles, INT_MAX));
  const int now = static_cast<int>(std::min<std::uint64_t>(std::max<std::uint64_t>(ScrollBox1->Selected(), 1), last));
  bool ok = false;
  const int number = QInputDialog::getInt(
      this, Text("経路へ移動"), Text("経路の番号 (1 から %1):").arg(Grouped(tiles)), now, 1, last,
      1, &ok);
  if (ok) GoToPath(static_cast<std::uint64_t>(number));
}

void TForm1::GoToPath(std::uint64_t number) { ScrollBox1->Select(number); }

void TForm1::OpenTile(std::uint64_t number) {
  if (!viewer_) {
    viewer_ = new TileViewer(this, lastPaths_);
    viewer_->OnStep = [this](std::uint64_t n) { ScrollBox1->Select(n); };
  }
  viewer_->ShowPath(number, ScrollBox1->Found());
}

void TForm1::ShowSelection() {
  const std::uint64_t number = ScrollBox1->Selected();
  if (number == 0) {
    status_->ShowSelection({});
    return;
  }
  status_->ShowSelection(Text("経路 %1 / %2   %3")
                             .arg(Grouped(number), Grouped(ScrollBox1->Found()),
                                  QString::fromStdString(lastPaths_.Moves(number - 1))));
  // An open viewer follows the selection.
  if (viewer_ && viewer_->isVisible() && viewer_->Number() != number)
    viewer_->ShowPath(number, ScrollBox1->Found());
}

void TForm1::AboutItemClick() {
  ShowMessage(this, Text("Zenkora について"),
              Text("Zenkora %1\n\n"
                   "グリッドの左上から右下まで、すべてのマスを一度ずつ通る経路 "
                   "(両辺が偶数のときは一マスを除くすべて) を探し、一つずつタイルに描き、"
                   "印刷します。\n\n"
                   "Qt %2 (ビルド時 %3)")
                  .arg(QStringLiteral(ZENKORA_VERSION), QString::fromLatin1(qVersion()),
                       QStringLiteral(QT_VERSION_STR)));
}

}  // namespace zenkora
