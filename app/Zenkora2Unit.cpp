#include "app/Zenkora2Unit.h"

#include <QAction>
#include <QIcon>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "app/Beside.h"
#include "app/PathCountCommand.h"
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

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TForm1::TForm1(TApplication& application) : TForm(application), totals_(CountedTotals()) {
  SetCaption("Zenkora２   ver.1.01      ( by Zenkora developers   2026.4.8 )");
  setWindowIcon(QIcon(QStringLiteral(":/icons/zenkora.svg")));
  setBackgroundRole(QPalette::Window);
  setFont(StoredFont(kFace, -15));
  QWidget* client = ClientArea();

  Button1 = new TButton(*this);
  TateCB = new TComboBoxControl(client);
  YokoCB = new TComboBoxControl(client);
  ScrollBox1 = new TScrollBox(client);
  Image1 = new TImageControl(ScrollBox1->Client());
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
      {Image1, -2, -8, SheetWidth, SheetHeight, 0},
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
  for (TComboBoxControl* box : {TateCB, YokoCB}) {
    for (int side = kFirstListedSide; side <= kLastListedSide; ++side)
      box->addItem(QString::number(side));
    box->addItem(QString());
    box->SetItemIndex(0);
  }

  QWidget* tabOrder[] = {Button1, TateCB, YokoCB, ScrollBox1, SuEdit, Button2, Button3, PrintCB};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // What a screen reader says, and what a pointer resting on a box or a
  // button explains.
  const QString sides = Text("%1 から %2").arg(kFirstListedSide).arg(kLastListedSide);
  const struct {
    QWidget* control;
    const char* name;
    QString tip;
  } described[] = {
      {TateCB, "縦 (行の数)", Text("グリッドの行の数: ") + sides},
      {YokoCB, "横 (列の数)", Text("グリッドの列の数: ") + sides},
      {PrintCB, "印刷する", {}},
      {Button1, "４進数で探す", Text("４進数の探索: 方向の数字を数え上げて経路を探す")},
      {Button2, "再帰関数で探す", Text("再帰関数の探索: 深さ優先で経路を探す")},
      {Button3, "クリア", Text("見つかった数とシートを消す")},
      {SuEdit, "見つかった経路の数", {}},
      {ScrollBox1, "経路のシート", {}},
      {Image1, "経路のシートの画像", {}},
  };
  for (const auto& d : described) {
    d.control->setAccessibleName(Text(d.name));
    if (!d.tip.isEmpty()) d.control->setToolTip(d.tip);
  }

  // The menus, above the stored layout: where each item goes, its text,
  // keys, tip and handler.
  QMenu* file = MenuBar()->addMenu(Text("ファイル(&F)"));
  QMenu* compute = MenuBar()->addMenu(Text("計算(&C)"));
  QMenu* help = MenuBar()->addMenu(Text("ヘルプ(&H)"));
  const struct {
    QAction** item;
    QMenu* menu;
    const char* text;
    QKeySequence keys;
    const char* tip;
    std::function<void()> handler;
  } menus[] = {
      {&SaveSheetItem, file, "シートを画像で保存…", QKeySequence(Qt::CTRL | Qt::Key_S),
       "表示中のシートを PNG 画像として保存します", [this] { SaveSheetItemClick(); }},
      {&ExportPdfItem, file, "PDF に書き出す…", QKeySequence(Qt::CTRL | Qt::Key_E),
       "直前の実行のすべてのタイルを印刷のページとして PDF に書き出します",
       [this] { ExportPdfItemClick(); }},
      {&QuitItem, file, "終了", QKeySequence(Qt::CTRL | Qt::Key_Q),
       "Zenkora を終了します (実行中なら止めてから)", [this] { close(); }},
      {&CountItem, compute, "経路の数を数える", QKeySequence(Qt::CTRL | Qt::Key_N),
       "縦と横の大きさのグリッドにある経路の正確な数を数えます", [this] { CountItemClick(); }},
      {&FastSearchItem, compute, "高速列挙", QKeySequence(Qt::CTRL | Qt::Key_F),
       "速い探索で経路を再帰関数と同じ順に列挙します", [this] { FastSearchItemClick(); }},
      {&SampleItem, compute, "ランダムな経路…", QKeySequence(Qt::CTRL | Qt::Key_R),
       "一様にランダムな経路を指定した数だけ描きます", [this] { SampleItemClick(); }},
      {&AboutItem, help, "Zenkora について", QKeySequence(Qt::Key_F1),
       "版、できること、Qt の版を表示します", [this] { AboutItemClick(); }},
  };
  for (const auto& m : menus) {
    if (m.item == &QuitItem) file->addSeparator();
    QAction* action = m.menu->addAction(Text(m.text));
    action->setShortcut(m.keys);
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

  controls_ = std::make_unique<WindowControls>(*TateCB, *YokoCB, *PrintCB, *SuEdit, *Image1);
  caption_ = new StatusCaption(*this, totals_);
  RunEnded();
  Button1->setFocus();
}

TForm1::~TForm1() = default;

RunLock TForm1::Lock() {
  return RunLock(*this, {Button1, Button2, Button3, TateCB, YokoCB, PrintCB, SuEdit},
                 {SaveSheetItem, ExportPdfItem, CountItem, FastSearchItem, SampleItem, AboutItem});
}

void TForm1::ScrollSheetToTop() {
  ScrollBox1->verticalScrollBar()->setValue(0);
  ScrollBox1->horizontalScrollBar()->setValue(0);
}

void TForm1::RunEnded() {
  ExportPdfItem->setEnabled(lastPaths_.HoldsRun());
  CountItem->setEnabled(totals_.HasSource());
}

void TForm1::SetTotalSource(TotalSource source) {
  totals_.SetSource(std::move(source));
  RunEnded();
}

void TForm1::Button1Click(TObject*) {
  WindowRun run(*this, State, "試行", "running the counter search");
  run.Go([&] { return RunCounterSearch(State, run); });
}

void TForm1::Button2Click(TObject*) {
  WindowRun run(*this, State, "呼び出し", "running the recursive search");
  run.Go([&] { return RunRecursiveSearch(State, run); });
}

void TForm1::FastSearchItemClick() {
  // Its steps are partial paths extended by a cell.
  WindowRun run(*this, State, "延長", "running the fast search");
  run.Go([&] { return RunFastSearch(State, run); });
}

void TForm1::Button3Click(TObject*) {
  ClearSheet(*controls_);
  caption_->Clear();
}

void TForm1::SaveSheetItemClick() {
  const std::string path =
      AskFileToWrite(this, Text("シートを画像で保存"), Text("PNG 画像 (*.png)"), "png");
  if (!path.empty()) SaveSheetPng(path);
}

void TForm1::SaveSheetPng(const std::string& path) {
  const SheetBitmap* bitmap = Image1->Bitmap();
  const int width = Image1->Width();
  const int height = Image1->Height();
  RunLock lock = Lock();
  RunBeside(lock, "writing the sheet to " + path,
            [&](const std::atomic<bool>&) { WriteSheetPng(bitmap, width, height, path); });
}

void TForm1::ExportPdfItemClick() {
  const std::string path = AskFileToWrite(this, Text("PDF に書き出す"), Text("PDF (*.pdf)"), "pdf");
  if (!path.empty()) ExportPdf(path);
}

void TForm1::ExportPdf(const std::string& path) {
  if (!lastPaths_.HoldsRun())
    throw Exception("There is no run whose tiles could be written to a PDF file.");
  RunLock lock = Lock();
  RunBeside(lock, "writing the tiles to " + path, [&](const std::atomic<bool>&) {
    const std::unique_ptr<TPrinter> printer = MakePdfPrinter(path, kDefaultPdfDpi);
    PrintPaths(lastPaths_, *printer);
  });
}

void TForm1::CountItemClick() { ShowPathCount(); }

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
  bool ok = false;
  const int count = QInputDialog::getInt(
      this, Text("ランダムな経路"),
      Text("描く経路の数 (1 から %1):").arg(QLocale(QLocale::English).toString(kMaxSamples)),
      100, 1, kMaxSamples, 1, &ok);
  if (!ok) return;
  // A new seed each time; the caption shows it, so that the same draws can
  // be made again.
  DrawSamples(count, FreshSeed());
}

void TForm1::DrawSamples(int count, std::uint64_t seed) {
  // Its steps are draws. The sampler counts the grid's paths as it weighs
  // them, so the run needs no count of its own.
  WindowRun run(*this, State, "抽選", "drawing random paths", WindowRun::Total::FromRun);
  run.SetSeed(seed);
  run.Go([&] {
    const SampleTally sample = RunSample(State, run, count, seed);
    run.TotalFound(sample.Total);
    return sample.Tally;
  });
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
