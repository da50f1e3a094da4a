#include "app/Zenkora2Unit.h"

#include <chrono>

#include <QLocale>

#include "app/AppPrinter.h"
#include "output/Sheet.h"
#include "search/Searches.h"

namespace zenkora {

TForm1* Form1 = nullptr;
SearchState State;

namespace {

constexpr const char* kFace = "Segoe UI";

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

// A search run: locks the controls that start or steer a run, and keeps the
// window alive while the search goes on. Large grids can run for hours
// before their first path, so the caption shows the work done meanwhile.
class WindowRun : public WindowHost {
 public:
  WindowRun(TForm1& form, const char* stepName)
      : WindowHost(form),
        command_(form, {form.Button1, form.Button2, form.Button3, form.TateCB, form.YokoCB,
                        form.PrintCB, form.SuEdit}),
        caption_(form.windowTitle()),
        stepName_(QString::fromUtf8(stepName)),
        start_(Clock::now()),
        last_(start_) {}
  ~WindowRun() override { form_.setWindowTitle(caption_); }

  // Called every few thousand steps; one clock read is all it costs unless
  // the window has waited long enough to be worth repainting.
  bool KeepAlive(const RunProgress& progress) override {
    const Clock::time_point now = Clock::now();
    if (now - last_ >= kInterval) {
      form_.setWindowTitle(caption_ + ProgressText(progress, now - start_));
      command_.ProcessMessages();
      last_ = Clock::now();
    }
    return command_.StopRequested();
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kInterval = std::chrono::milliseconds(100);

  QString ProgressText(const RunProgress& p, Clock::duration elapsed) const {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    return QString::fromUtf8("   —   実行中 %1 秒 · %2 %3 回 · 解 %4 · Esc で中止")
        .arg(seconds)
        .arg(stepName_)
        .arg(QLocale::c().toString(static_cast<qulonglong>(p.Steps)))
        .arg(p.Solutions);
  }

  TCommandRun command_;
  QString caption_;
  QString stepName_;
  Clock::time_point start_;
  Clock::time_point last_;
};

}  // namespace

TForm1::TForm1(TApplication& application) : TForm(application) {
  SetCaption("Zenkora２   ver.1.01      ( by Zenkora developers   2026.4.8 )");
  SetClientSize(901, 532);
  setBackgroundRole(QPalette::Window);
  setFont(StoredFont(kFace, -15));

  // The stored layout, in creation order.
  auto place = [](QWidget* w, int left, int top, int width, int height, int fontHeight) {
    w->setGeometry(left, top, width, height);
    if (fontHeight != 0) w->setFont(StoredFont(kFace, fontHeight));
  };
  auto sizes = [](TComboBoxControl* box) {
    for (int i = 2; i <= 15; ++i) box->addItem(QString::number(i));
    box->addItem(QString());
    box->SetItemIndex(0);
  };

  Button1 = new TButton(*this);
  Button1->setText(QString::fromUtf8("４進数"));
  place(Button1, 360, 21, 96, 27, -15);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

  TateCB = new TComboBoxControl(this);
  place(TateCB, 56, 20, 49, 31, -17);
  sizes(TateCB);

  YokoCB = new TComboBoxControl(this);
  place(YokoCB, 152, 20, 49, 31, -17);
  sizes(YokoCB);

  ScrollBox1 = new TScrollBox(this);
  place(ScrollBox1, 24, 71, 850, 440, 0);

  Image1 = new TImageControl(ScrollBox1->Client());
  place(Image1, -2, -8, 900, 250000, 0);

  Label1 = new TLabel(QString::fromUtf8("縦"), this);
  place(Label1, 33, 17, 17, 23, -17);

  Label2 = new TLabel(QString::fromUtf8("横"), this);
  place(Label2, 129, 19, 17, 23, -17);

  SuEdit = new TEditControl(this);
  place(SuEdit, 700, 16, 141, 43, -25);

  Button2 = new TButton(*this);
  Button2->setText(QString::fromUtf8("再帰関数"));
  place(Button2, 464, 21, 96, 27, -15);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };

  Button3 = new TButton(*this);
  Button3->setText(QString::fromUtf8("クリア"));
  place(Button3, 568, 21, 96, 27, -15);
  Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

  PrintCB = new TCheckBoxControl(QString::fromUtf8("印刷する"), this);
  place(PrintCB, 240, 24, 97, 17, 0);

  QWidget* tabOrder[] = {Button1, TateCB, YokoCB, ScrollBox1, SuEdit, Button2, Button3, PrintCB};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
  Button1->setFocus();
}

void TForm1::Button1Click(TObject*) {
  WindowRun run(*this, "試行");
  RunCounterSearch(State, run);
}

void TForm1::Button2Click(TObject*) {
  WindowRun run(*this, "呼び出し");
  RunRecursiveSearch(State, run);
}

void TForm1::Button3Click(TObject*) {
  WindowHost host(*this);
  ClearSheet(host);
}

}  // namespace zenkora
