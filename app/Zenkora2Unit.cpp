#include "app/Zenkora2Unit.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <random>
#include <thread>

#include "app/AppPrinter.h"
#include "output/Commands.h"
#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "platform/QtPrinter.h"
#include "platform/SheetPng.h"

namespace zenkora {

TForm1* Form1 = nullptr;
SearchState State;

namespace {

constexpr const char* kFace = "Segoe UI";
// What the PDF export prints at, as zenkora-cli --pdf does by default.
constexpr int kPdfDpi = 1200;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The window as a run sees it. TForm1's fields carry the same names as
// RunHost's operations, so a view object stands between them.
class WindowHost : public RunHost {
 public:
  explicit WindowHost(TForm1& form) : form_(form) {}
  TComboBox& TateCB() override { return *form_.TateCB; }
  TComboBox& YokoCB() override { return *form_.YokoCB; }
  TCheckBox& PrintCB() override { return *form_.PrintCB; }
  TEdit& SuEdit() override { return *form_.SuEdit; }
  TImage& Image1() override { return *form_.Image1; }
  TPrinter& Printer() override { return AppPrinter(); }

 protected:
  TForm1& form_;
};

// The sides the boxes give, checked as a run would check them.
// Throws Exception for a side outside 1..16.
std::pair<int, int> BoxSides(const TForm1& form) {
  SearchState s;
  SetSearchParameters(s, form.TateCB->ItemIndex(), form.YokoCB->ItemIndex());
  return {s.Tate, s.Yoko};
}

}  // namespace

// A search run: holds the run lock and keeps the window alive while the
// search goes on. Large grids can run for hours before their first path,
// so the caption shows the work done meanwhile and, once known, the share
// of all paths found; afterwards it says whether the run was stopped or
// complete. Every drawn path is kept for the PDF export.
class TForm1::Run : public WindowHost {
 public:
  // What the run measures itself against: the grid's total, counted as
  // StartTotal counts it, or one the run finds out itself.
  enum class Total { Count, FromRun };

  Run(TForm1& form, const char* stepName, Total total = Total::Count)
      : WindowHost(form), items_(form), command_(form.Lock()), start_(Clock::now()), last_(start_) {
    RunStatus status;
    status.stepName = Text(stepName);
    form.status_ = status;
    form.havePaths_ = false;
    try {
      const auto [rows, columns] = BoxSides(form);
      form.status_->rows = rows;
      form.status_->columns = columns;
      form.lastPaths_.Reset(rows, columns);
      form.havePaths_ = true;
      if (total == Total::Count) form.StartTotal();
    } catch (const Exception&) {
      // The command itself refuses the size and says why.
    }
    form.ShowStatus();
    form.ScrollBox1->verticalScrollBar()->setValue(0);
    form.ScrollBox1->horizontalScrollBar()->setValue(0);
  }

  ~Run() override {
    RunStatus& status = *form_.status_;
    status.found = State.SolutionCount;
    status.phase = complete_ ? RunStatus::Phase::Complete : RunStatus::Phase::Stopped;
    // A total still being counted is filled in when it comes.
    if (status.counting && form_.totals_.Pending())
      form_.totalPoll_->start();
    else
      status.counting = false;
    form_.ShowStatus();
  }

  void Finish(const RunTally& tally) { complete_ = !tally.Stopped; }

  // Called every few thousand steps; one clock read is all it costs unless
  // the window has waited long enough to be worth repainting.
  bool KeepAlive(const RunProgress& progress) override {
    const Clock::time_point now = Clock::now();
    if (now - last_ >= kInterval) {
      RunStatus& status = *form_.status_;
      if (status.counting) form_.PickUpTotal();
      status.found = progress.Solutions;
      status.steps = progress.Steps;
      status.seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
      form_.ShowStatus();
      command_.ProcessMessages();
      last_ = Clock::now();
    }
    return command_.StopRequested();
  }

  void TileDrawn(const PathArray& X, const PathArray& Y, int) override {
    form_.lastPaths_.Add(X, Y);
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kInterval = std::chrono::milliseconds(100);

  // Sets the menu items for what the run leaves, once the lock is gone.
  struct ItemsAfter {
    TForm1& form;
    ~ItemsAfter() { form.UpdateItems(); }
  };

  ItemsAfter items_;
  TCommandRun command_;
  Clock::time_point start_;
  Clock::time_point last_;
  bool complete_ = false;
};

TForm1::TForm1(TApplication& application) : TForm(application) {
  SetCaption("Zenkora２   ver.1.01      ( by Zenkora developers   2026.4.8 )");
  storedCaption_ = windowTitle();
  setWindowIcon(QIcon(QStringLiteral(":/icons/zenkora.svg")));
  setBackgroundRole(QPalette::Window);
  setFont(StoredFont(kFace, -15));
  QWidget* client = ClientArea();

  // The stored layout, in creation order.
  auto place = [](QWidget* w, int left, int top, int width, int height, int fontHeight) {
    w->setGeometry(left, top, width, height);
    if (fontHeight != 0) w->setFont(StoredFont(kFace, fontHeight));
  };
  auto sizes = [](TComboBoxControl* box) {
    for (int i = kFirstListedSide; i <= kLastListedSide; ++i) box->addItem(QString::number(i));
    box->addItem(QString());
    box->SetItemIndex(0);
  };

  Button1 = new TButton(*this);
  Button1->setText(Text("４進数"));
  place(Button1, 360, 21, 96, 27, -15);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

  TateCB = new TComboBoxControl(client);
  place(TateCB, 56, 20, 49, 31, -17);
  sizes(TateCB);

  YokoCB = new TComboBoxControl(client);
  place(YokoCB, 152, 20, 49, 31, -17);
  sizes(YokoCB);

  ScrollBox1 = new TScrollBox(client);
  place(ScrollBox1, 24, 71, 850, 440, 0);

  Image1 = new TImageControl(ScrollBox1->Client());
  place(Image1, -2, -8, SheetWidth, SheetHeight, 0);

  Label1 = new TLabel(Text("縦"), client);
  place(Label1, 33, 17, 17, 23, -17);

  Label2 = new TLabel(Text("横"), client);
  place(Label2, 129, 19, 17, 23, -17);

  SuEdit = new TEditControl(client);
  place(SuEdit, 700, 16, 141, 43, -25);

  Button2 = new TButton(*this);
  Button2->setText(Text("再帰関数"));
  place(Button2, 464, 21, 96, 27, -15);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };

  Button3 = new TButton(*this);
  Button3->setText(Text("クリア"));
  place(Button3, 568, 21, 96, 27, -15);
  Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

  PrintCB = new TCheckBoxControl(Text("印刷する"), client);
  place(PrintCB, 240, 24, 97, 17, 0);

  QWidget* tabOrder[] = {Button1, TateCB, YokoCB, ScrollBox1, SuEdit, Button2, Button3, PrintCB};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // What a screen reader says, and what a pointer resting on a box or a
  // button explains.
  const struct {
    QWidget* control;
    const char* name;
    const char* tip;
  } described[] = {
      {TateCB, "縦 (行の数)", "グリッドの行の数: 2 から 15"},
      {YokoCB, "横 (列の数)", "グリッドの列の数: 2 から 15"},
      {PrintCB, "印刷する", nullptr},
      {Button1, "４進数で探す", "４進数の探索: 方向の数字を数え上げて経路を探す"},
      {Button2, "再帰関数で探す", "再帰関数の探索: 深さ優先で経路を探す"},
      {Button3, "クリア", "見つかった数とシートを消す"},
      {SuEdit, "見つかった経路の数", nullptr},
      {ScrollBox1, "経路のシート", nullptr},
      {Image1, "経路のシートの画像", nullptr},
  };
  for (const auto& d : described) {
    d.control->setAccessibleName(Text(d.name));
    if (d.tip) d.control->setToolTip(Text(d.tip));
  }

  // The menus, above the stored layout.
  auto item = [this](QMenu* menu, const char* text, QKeySequence keys, const char* tip,
                     std::function<void()> handler) {
    QAction* action = menu->addAction(Text(text));
    action->setShortcut(keys);
    action->setStatusTip(Text(tip));
    if (handler)
      connect(action, &QAction::triggered, this, [this, handler] { Dispatch(handler); });
    return action;
  };
  QMenu* file = MenuBar()->addMenu(Text("ファイル(&F)"));
  SaveSheetItem = item(file, "シートを画像で保存…", QKeySequence(Qt::CTRL | Qt::Key_S),
                       "表示中のシートを PNG 画像として保存します",
                       [this] { SaveSheetItemClick(); });
  ExportPdfItem = item(file, "PDF に書き出す…", QKeySequence(Qt::CTRL | Qt::Key_E),
                       "直前の実行のすべてのタイルを印刷のページとして PDF に書き出します",
                       [this] { ExportPdfItemClick(); });
  file->addSeparator();
  QuitItem = item(file, "終了", QKeySequence(Qt::CTRL | Qt::Key_Q),
                  "Zenkora を終了します (実行中なら止めてから)", [this] { close(); });
  QMenu* compute = MenuBar()->addMenu(Text("計算(&C)"));
  CountItem = item(compute, "経路の数を数える", QKeySequence(Qt::CTRL | Qt::Key_N),
                   "縦と横の大きさのグリッドにある経路の正確な数を数えます",
                   [this] { CountItemClick(); });
  FastSearchItem = item(compute, "高速列挙", QKeySequence(Qt::CTRL | Qt::Key_F),
                        "速い探索で経路を再帰関数と同じ順に列挙します",
                        [this] { FastSearchItemClick(); });
  SampleItem = item(compute, "ランダムな経路…", QKeySequence(Qt::CTRL | Qt::Key_R),
                    "一様にランダムな経路を指定した数だけ描きます",
                    [this] { SampleItemClick(); });
  QMenu* help = MenuBar()->addMenu(Text("ヘルプ(&H)"));
  AboutItem = item(help, "Zenkora について", QKeySequence(Qt::Key_F1),
                   "版、できること、Qt の版を表示します", [this] { AboutItemClick(); });

  // The area below the menu bar is the stored size; the sheet's box grows
  // and shrinks with the window, which may not shrink below what the row of
  // controls needs.
  SetClientSize(901, 532);
  client->setMinimumSize(860, 240);
  AnchorRightBottom(ScrollBox1);

  totalPoll_ = new QTimer(this);
  totalPoll_->setInterval(200);
  connect(totalPoll_, &QTimer::timeout, this, [this] {
    if (PickUpTotal()) ShowStatus();
    if (!totals_.Pending()) totalPoll_->stop();
  });

  totalSource_ = CountedTotals();
  UpdateItems();
  Button1->setFocus();
}

TForm1::~TForm1() = default;

TCommandRun TForm1::Lock() {
  return TCommandRun(*this, {Button1, Button2, Button3, TateCB, YokoCB, PrintCB, SuEdit},
                     {SaveSheetItem, ExportPdfItem, CountItem, FastSearchItem, SampleItem,
                      AboutItem});
}

void TForm1::UpdateItems() {
  ExportPdfItem->setEnabled(havePaths_);
  CountItem->setEnabled(static_cast<bool>(totalSource_));
}

void TForm1::SetTotalSource(TotalSource source) {
  totalSource_ = std::move(source);
  knownTotal_.reset();
  totals_.Cancel();
  UpdateItems();
}

void TForm1::ShowStatus() {
  setWindowTitle(status_ ? storedCaption_ + StatusText(*status_) : storedCaption_);
}

void TForm1::StartTotal() {
  // A count going on for an earlier run is given up below, and its result
  // must not be picked up by the poll meanwhile.
  totalPoll_->stop();
  RunStatus& status = *status_;
  status.total.reset();
  status.counting = false;
  if (knownTotal_ && knownTotal_->rows == status.rows && knownTotal_->columns == status.columns) {
    status.total = knownTotal_->total;
    return;
  }
  if (!totalSource_) return;
  if (std::min(status.rows, status.columns) <= QuickCountSide) {
    const std::atomic<bool> never{false};
    try {
      status.total = totalSource_(status.rows, status.columns, never);
      knownTotal_ = TotalCount::Result{status.rows, status.columns, status.total};
    } catch (...) {
      // No total; the run goes on without one.
    }
    return;
  }
  totals_.Start(totalSource_, status.rows, status.columns);
  status.counting = true;
}

bool TForm1::PickUpTotal() {
  const std::optional<TotalCount::Result> result = totals_.Take();
  if (!result) return false;
  knownTotal_ = result;
  if (!status_ || !status_->counting || status_->rows != result->rows ||
      status_->columns != result->columns)
    return false;
  status_->total = result->total;
  status_->counting = false;
  return true;
}

void TForm1::RunBeside(const std::function<void()>& work) {
  const TCommandRun lock = Lock();
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    const std::lock_guard<std::mutex> guard(mutex);
    done = true;
    ended.notify_one();
  });
  for (;;) {
    {
      std::unique_lock<std::mutex> guard(mutex);
      if (ended.wait_for(guard, std::chrono::milliseconds(50), [&] { return done; })) break;
    }
    QCoreApplication::processEvents();
  }
  worker.join();
  if (error) std::rethrow_exception(error);
}

void TForm1::Button1Click(TObject*) {
  Run run(*this, "試行");
  run.Finish(RunCounterSearch(State, run));
}

void TForm1::Button2Click(TObject*) {
  Run run(*this, "呼び出し");
  run.Finish(RunRecursiveSearch(State, run));
}

void TForm1::FastSearchItemClick() {
  // Its steps are partial paths extended by a cell.
  Run run(*this, "延長");
  run.Finish(RunFastSearch(State, run));
}

void TForm1::Button3Click(TObject*) {
  WindowHost host(*this);
  ClearSheet(host);
  status_.reset();
  ShowStatus();
}

void TForm1::SaveSheetPng(const std::string& path) {
  const SheetBitmap* bitmap = Image1->Bitmap();
  const int width = Image1->Width();
  const int height = Image1->Height();
  RunBeside([&] { WriteSheetPng(bitmap, width, height, path); });
}

void TForm1::ExportPdf(const std::string& path) {
  if (!havePaths_) throw Exception("There is no run whose tiles could be written to a PDF file.");
  RunBeside([&] {
    const std::unique_ptr<TPrinter> printer = MakePdfPrinter(path, kPdfDpi);
    PrintPaths(lastPaths_, *printer);
  });
}

namespace {

// Asks for a file to write, of the type named by filter; an empty name when
// the dialog was cancelled.
std::string AskFileToWrite(QWidget* parent, const char* title, const char* filter,
                           const char* suffix) {
  QFileDialog dialog(parent, Text(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Text(filter));
  dialog.setDefaultSuffix(QString::fromLatin1(suffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

// A message that does not hold the window up.
void ShowMessage(QWidget* parent, const QString& title, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(QStringLiteral("message"));
  box->show();
}

}  // namespace

void TForm1::SaveSheetItemClick() {
  const std::string path =
      AskFileToWrite(this, "シートを画像で保存", "PNG 画像 (*.png)", "png");
  if (!path.empty()) SaveSheetPng(path);
}

void TForm1::ExportPdfItemClick() {
  const std::string path = AskFileToWrite(this, "PDF に書き出す", "PDF (*.pdf)", "pdf");
  if (!path.empty()) ExportPdf(path);
}

void TForm1::CountItemClick() { ShowPathCount(); }

void TForm1::ShowPathCount() {
  if (!totalSource_) throw Exception("No counter is available.");
  const auto [rows, columns] = BoxSides(*this);
  RunStatus status;
  status.phase = RunStatus::Phase::Counted;
  status.rows = rows;
  status.columns = columns;
  status_ = status;
  StartTotal();
  if (status_->counting) {
    // A wide grid: counted beside the window, which stays live; Esc gives
    // the count up.
    TCommandRun lock = Lock();
    setWindowTitle(storedCaption_ +
                   Text("   —   %1 × %2 の経路を数えています · Esc で中止").arg(rows).arg(columns));
    while (!PickUpTotal()) {
      // A stopped count is no count: the caption goes back to what it was
      // before any command.
      if (lock.StopRequested()) {
        totals_.Cancel();
        status_.reset();
        ShowStatus();
        return;
      }
      lock.ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ShowStatus();
  if (!status_->total)
    throw Exception("The paths of the " + std::to_string(rows) + " x " + std::to_string(columns) +
                    " grid could not be counted.");
  ShowMessage(this, Text("経路の数"),
              Text("%1 × %2 のグリッドの経路の数: %3")
                  .arg(rows)
                  .arg(columns)
                  .arg(QString::fromStdString(ToGroupedDecimal(*status_->total))));
}

void TForm1::SampleItemClick() {
  bool ok = false;
  const int count = QInputDialog::getInt(this, Text("ランダムな経路"),
                                         Text("描く経路の数 (1 から 1,000,000):"), 100, 1,
                                         kMaxSamples, 1, &ok);
  if (!ok) return;
  // A new seed each time; the caption shows it, so that the same draws can
  // be made again.
  std::random_device device;
  const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) | device();
  DrawSamples(count, seed);
}

void TForm1::DrawSamples(int count, std::uint64_t seed) {
  // Its steps are draws. The sampler counts the grid's paths as it weighs
  // them, so the run needs no count of its own.
  Run run(*this, "抽選", Run::Total::FromRun);
  status_->seed = seed;
  ShowStatus();
  const SampleTally sample = RunSample(State, run, count, seed);
  if (sample.Total != 0) {
    status_->total = sample.Total;
    knownTotal_ = TotalCount::Result{State.Tate, State.Yoko, sample.Total};
  }
  run.Finish(sample.Tally);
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
