#include "app/Zenkora2Unit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QPageRanges>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Language.h"
#include "app/dialogs/SampleDialog.h"
#include "app/printing/AppPrinter.h"
#include "app/printing/LargePrintQuestion.h"
#include "app/printing/PrintCommands.h"
#include "app/sheet/TileViewer.h"
#include "count/PathRank.h"
#include "output/HeadlessHost.h"
#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "platform/HeadlessImage.h"
#include "platform/widgets/Application.h"
#include "search/MoveLetters.h"
#include "search/NumberText.h"
#include "tests/fakes/FakeHost.h"
#include "tests/platform/AddressSpaceLimit.h"

namespace zenkora {
namespace {

// Corner-to-corner paths through every cell of a 7 x 7 grid: a run long
// enough to be stopped halfway.
constexpr int k7x7Paths = 111712;

TApplication* application = nullptr;

// The application as the program starts it, in the window's language, with
// the user's settings out of reach: every window here keeps its settings
// in a folder of the test's own.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ASSERT_TRUE(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    app_ = std::make_unique<TApplication>();
    app_->Initialize();
    UseJapanese(*app_);
    application = app_.get();
  }
  void TearDown() override {
    application = nullptr;
    app_.reset();
  }

 private:
  QTemporaryDir config_;
  std::unique_ptr<TApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The informational message boxes the window has open.
std::vector<QString> MessagesShown(QWidget* form) {
  std::vector<QString> texts;
  for (QMessageBox* box : form->findChildren<QMessageBox*>())
    if (box->isVisible()) texts.push_back(box->text());
  return texts;
}

// A freshly launched window, with errors recorded instead of shown.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application->OnException = [this](const Exception& e) { errors.push_back(e.what()); };
    // Each window is launched for the first time.
    QFile::remove(WindowSettings::UserFile());
    form = std::make_unique<TForm1>(*application);
    form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    ReplaceAppPrinter(nullptr);
    application->OnException = nullptr;
  }

  void SetSize(int rows, int columns) {
    form->TateCB->SetItemIndex(ItemIndexOfSide(rows));
    form->YokoCB->SetItemIndex(ItemIndexOfSide(columns));
  }
  // The last run's kept paths, as move letters.
  std::vector<std::string> KeptPaths() const {
    std::vector<std::string> paths;
    PathArray X{}, Y{};
    const PathStore& store = form->LastPaths();
    for (std::size_t i = 0; i < store.Kept(); ++i) {
      store.Path(i, X, Y);
      paths.push_back(MoveLetters(X, Y, store.MoveCount()));
    }
    return paths;
  }
  // Calls hook with every new text of the count box, from inside the run:
  // the box shows the paths found whenever the window catches up with the
  // run, and at its end, while the run still holds the window.
  QMetaObject::Connection OnCount(std::function<void(const QString&)> hook) {
    return QObject::connect(form->SuEdit, &QLineEdit::textChanged, form.get(), std::move(hook));
  }
  // Calls hook once, with the first count the box shows during the next
  // run (the count of some paths found, not the emptied box).
  QMetaObject::Connection OnFirstCount(std::function<void(const QString&)> hook) {
    auto fired = std::make_shared<bool>(false);
    return OnCount([fired, hook = std::move(hook)](const QString& t) {
      if (t.isEmpty() || *fired) return;
      *fired = true;
      hook(t);
    });
  }
  std::string Count() const { return form->SuEdit->Text(); }
  // The count box holds nothing until the first solution.
  int SolutionsShown() const { return Count().empty() ? 0 : std::stoi(Count()); }
  TColor SheetPixel(int x, int y) const { return form->Image1->Bitmap()->Pixel(x, y); }
  // The height that FitSheet gives a run that found n solutions.
  static int FittedHeight(int n) {
    return State.TileHeight * ((n - 1) / TilesPerRow(State) + 1) + 60;
  }

  // A click as the window system delivers it: queued, handled with the next
  // events.
  static void PostClick(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }
  static void PostEscape(QWidget* w) {
    QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  }

  std::unique_ptr<TForm1> form;
  std::vector<std::string> errors;
};

TEST_F(WindowTest, ShowsTheStoredLayout) {
  EXPECT_EQ(form->windowTitle().toStdString(),
            "Zenkora２   ver.1.01      ( by Zenkora developers   2026.4.8 )");
  // The stored size is the client area's, below the menu bar.
  EXPECT_EQ(form->ClientArea()->size(), QSize(901, 532));
  EXPECT_GE(form->ClientArea()->y(), form->MenuBar()->geometry().bottom() + 1);
  EXPECT_GT(form->MenuBar()->height(), 0);
  const struct {
    QWidget* control;
    QRect bounds;
  } layout[] = {
      {form->Label1, {33, 17, 17, 23}},   {form->TateCB, {56, 20, 49, 31}},
      {form->Label2, {129, 19, 17, 23}},  {form->YokoCB, {152, 20, 49, 31}},
      {form->PrintCB, {240, 24, 97, 17}}, {form->Button1, {360, 21, 96, 27}},
      {form->Button2, {464, 21, 96, 27}}, {form->Button3, {568, 21, 96, 27}},
      {form->SuEdit, {700, 16, 141, 43}}, {form->ScrollBox1, {24, 71, 850, 440}},
  };
  for (const auto& c : layout) EXPECT_EQ(c.control->geometry(), c.bounds) << c.control->metaObject()->className();
  // The image is the sheet's 900 x 250000, shown in the box from its point
  // (2, 8): the scroll range ends at the image's far edges, and its top
  // left corner is never shown.
  EXPECT_EQ(form->Image1->Width(), 900);
  EXPECT_EQ(form->Image1->Height(), 250000);
  EXPECT_EQ(form->ScrollBox1->Vertical().MaxOffset(),
            250000 - 8 - form->ScrollBox1->viewport()->height());
  EXPECT_EQ(form->ScrollBox1->verticalScrollBar()->maximum(),
            250000 - 8 - form->ScrollBox1->viewport()->height());
  EXPECT_EQ(form->ScrollBox1->Horizontal().MaxOffset(),
            900 - 2 - form->ScrollBox1->viewport()->width());

  // The stored tab order; the sheet, which takes no focus there, comes
  // last.
  EXPECT_EQ(form->focusWidget(), form->Button1);
  std::vector<QWidget*> chain;
  for (QWidget* w = form->Button1->nextInFocusChain(); w != form->Button1 && chain.size() < 20;
       w = w->nextInFocusChain())
    if (w->parentWidget() == form->ClientArea() && (w->focusPolicy() & Qt::TabFocus))
      chain.push_back(w);
  const std::vector<QWidget*> tabOrder = {form->TateCB,  form->YokoCB,  form->SuEdit,
                                          form->Button2, form->Button3, form->PrintCB,
                                          form->ScrollBox1};
  EXPECT_EQ(chain, tabOrder);
}

TEST_F(WindowTest, CounterRightAfterLaunchFindsTheTwo2x2Paths) {
  form->Button1->click();
  EXPECT_EQ(Count(), "2");
  EXPECT_EQ(form->Image1->Height(), 120);
  // The first tile's top edge runs right from (30, 30), the second's left
  // edge down from (90, 30); between them the sheet stays white.
  EXPECT_EQ(SheetPixel(40, 30), clBlue);
  EXPECT_EQ(SheetPixel(90, 40), clBlue);
  EXPECT_EQ(SheetPixel(60, 40), clWhite);
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, SecondRunReplacesTheFirst) {
  SetSize(3, 4);
  form->Button2->click();
  const int firstCount = std::stoi(Count());
  ASSERT_GT(firstCount, 2);
  std::vector<QString> counts;
  OnCount([&](const QString& t) { counts.push_back(t); });
  SetSize(2, 2);
  form->Button1->click();
  // Whatever the box showed during the second run was that run's count,
  // which started again from nothing and ended at its two paths.
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back(), "2");
  for (const QString& t : counts) EXPECT_TRUE(t.isEmpty() || t.toInt() <= 2) << t.toStdString();
  EXPECT_EQ(form->Image1->Height(), 120);
  // The first run's third tile started at (230, 30); it is gone.
  EXPECT_EQ(SheetPixel(240, 30), clWhite);
}

TEST_F(WindowTest, ACountWiderThanItsBoxIsDrawnSmallerNotCut) {
  QLineEdit& box = *form->SuEdit;
  const QFont designed = box.font();
  for (const char* count : {"1445778936756068", "29725924602729604016"}) {
    form->SuEdit->SetText(count);
    EXPECT_EQ(Count(), count);
    EXPECT_LT(box.font().pixelSize() + box.font().pointSizeF(), designed.pixelSize() + designed.pointSizeF());
    EXPECT_LE(QFontMetrics(box.font()).horizontalAdvance(QString::fromUtf8(count)), box.width()) << count;
  }
  form->SuEdit->SetText("67590888");
  EXPECT_EQ(box.font(), designed);
}

TEST_F(WindowTest, ClearEmptiesTheCountAndWhitensTheSheetBeforeAndAfterARun) {
  form->SuEdit->SetText("typed");
  form->Button3->click();
  EXPECT_EQ(Count(), "");
  ASSERT_NE(form->Image1->Bitmap(), nullptr);
  EXPECT_EQ(SheetPixel(40, 30), clWhite);
  EXPECT_EQ(form->Image1->Height(), 250000);

  form->Button1->click();
  ASSERT_EQ(SheetPixel(40, 30), clBlue);
  form->Button3->click();
  EXPECT_EQ(Count(), "");
  EXPECT_EQ(SheetPixel(40, 30), clWhite);
  EXPECT_EQ(form->Image1->Height(), 120);
  EXPECT_EQ(form->Image1->Width(), 900);
}

// The count box is written far less often than a run finds paths, but
// whenever the box or the sheet paints during a run it shows every path
// found so far.
TEST_F(WindowTest, TheCountAndTheTilesAreUpToDateWheneverTheWindowPaints) {
  struct PaintWatch : QObject {
    std::function<void()> onPaint;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) onPaint();
      return false;
    }
  } watch;
  const struct {
    int side;
    std::function<void()> run;
  } runs[] = {{6, [&] { form->Button2->click(); }}, {7, [&] { form->FastSearchItem->trigger(); }}};
  for (const auto& r : runs) {
    SetSize(r.side, r.side);
    std::vector<std::string> stale;
    int paints = 0;
    watch.onPaint = [&] {
      ++paints;
      const std::string found =
          State.SolutionCount == 0 ? "" : std::to_string(State.SolutionCount);
      if (Count() != found || form->ScrollBox1->Found() != form->LastPaths().Added())
        stale.push_back(Count() + " shown, " + found + " found");
      // Enough paints seen: the rest of the run is not needed.
      if (paints == 6) PostEscape(form->SuEdit);
    };
    form->SuEdit->installEventFilter(&watch);
    form->ScrollBox1->viewport()->installEventFilter(&watch);
    // Each catch-up also repaints the sheet, which a run fills.
    r.run();
    form->SuEdit->removeEventFilter(&watch);
    form->ScrollBox1->viewport()->removeEventFilter(&watch);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(stale, std::vector<std::string>{});
    EXPECT_GT(State.SolutionCount, 0);
    EXPECT_EQ(Count(), std::to_string(State.SolutionCount));
    EXPECT_EQ(form->LastPaths().Added(), static_cast<std::size_t>(State.SolutionCount));
  }
}

// A tile selected with Ctrl+End during a run: its label says of how many
// paths as the run goes on and after it, and it keeps its own place beside
// the run's progress.
TEST_F(WindowTest, TheSelectedPathsLabelFollowsTheRunBesideItsProgress) {
  SetSize(6, 6);
  std::uint64_t picked = 0;
  int overlaps = -1;
  OnFirstCount([&](const QString&) {
    form->LastItem->trigger();
    picked = form->ScrollBox1->Selected();
    // The progress's widgets lie right of the selection's place.
    QApplication::processEvents();
    overlaps = 0;
    const QRect label = form->Status().SelectionField()->geometry();
    for (QWidget* w : form->StatusBar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && w != form->Status().SelectionField() &&
          w != form->Status().MessageField() && w->geometry().intersects(label))
        ++overlaps;
  });
  form->Button2->click();
  ASSERT_EQ(Count(), "10180");
  ASSERT_GT(picked, 0u);
  ASSERT_LT(picked, 10180u) << "no catch-up before the end";
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(form->ScrollBox1->Selected(), picked);
  EXPECT_TRUE(form->Status().Selection().startsWith(
      QString::fromUtf8("経路 %1 / 10,180   ").arg(QLocale(QLocale::English).toString(picked))))
      << form->Status().Selection().toStdString();
}

// What a refused size says fits the status bar, whole or cut short with …
// and whole in its tooltip.
TEST_F(WindowTest, ARefusedSizesMessageFitsTheStatusBar) {
  form->TateCB->setEditText("abc");
  form->Button1->click();
  QApplication::processEvents();
  const ElidedLabel& field = *form->Status().MessageField();
  ASSERT_TRUE(field.FullText().contains(SizeBox::Takes()));
  EXPECT_TRUE(field.isVisible());
  EXPECT_LE(field.fontMetrics().horizontalAdvance(field.text()), field.contentsRect().width());
  EXPECT_LE(field.geometry().right(), form->Status().ZoomField()->geometry().left());
  if (field.text() != field.FullText()) {
    EXPECT_TRUE(field.text().endsWith(QString::fromUtf8("…")));
    EXPECT_EQ(field.toolTip(), field.FullText());
  }
}

TEST_F(WindowTest, TheStatusBarAlwaysShowsTheZoom) {
  EXPECT_EQ(form->Status().Zoom(), "100 %");
  EXPECT_TRUE(form->Status().ZoomField()->isVisible());
  form->ZoomOutItem->trigger();
  EXPECT_EQ(form->Status().Zoom(), "75 %");
  form->ZoomInItem->trigger();
  form->ZoomInItem->trigger();
  EXPECT_EQ(form->Status().Zoom(), "150 %");
}

// ４進数 on 6 x 7 takes minutes: it says so in the status bar once it has a
// rate, naming 高速列挙, and the notice goes with the run.
TEST_F(WindowTest, ASearchThatWillTakeLongSaysSoAsItStarts) {
  SetSize(6, 7);
  const QString expected = QString::fromUtf8("４進数 で 6 × 7 は約 ");
  QString notice;
  QTimer poll;
  const auto start = std::chrono::steady_clock::now();
  QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
    if (form->Status().Message().startsWith(expected)) {
      notice = form->Status().Message();
      PostEscape(form->SuEdit);
    } else if (std::chrono::steady_clock::now() - start > std::chrono::minutes(5)) {
      PostEscape(form->SuEdit);  // a bound only a fault reaches
    }
  });
  poll.start(50);
  form->Button1->click();
  poll.stop();
  EXPECT_TRUE(notice.endsWith(QString::fromUtf8("かかります。同じ経路を 高速列挙 (Ctrl+F) なら 0.1 秒で列挙します。")))
      << notice.toStdString();
  EXPECT_TRUE(form->Status().Message().isEmpty()) << "the notice outlived its run";
}

TEST_F(WindowTest, TheScreenShowsTheSheetAsDrawnAndTheBoxBackgroundElsewhere) {
  // What the window system was last given to show, at a point of the sheet.
  auto shown = [&](int sheetX, int sheetY) {
    QApplication::processEvents();
    const QPoint at = form->ScrollBox1->viewport()->mapTo(form.get(), QPoint(sheetX - 2, sheetY - 8));
    return form->screen()->grabWindow(form->winId(), at.x(), at.y(), 1, 1).toImage().pixel(0, 0) &
           0xFFFFFF;
  };
  const TColor background = form->ScrollBox1->viewport()->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
  ASSERT_NE(background, clWhite);
  EXPECT_EQ(shown(40, 30), background);  // no bitmap yet

  form->Button1->click();
  EXPECT_EQ(shown(40, 30), clBlue);
  EXPECT_EQ(shown(60, 40), clWhite);
  EXPECT_EQ(shown(40, 125), background);  // below the fitted sheet

  // Clearing changes no size: only the drawing itself asks for the repaint.
  form->Button3->click();
  EXPECT_EQ(shown(40, 30), clWhite);
}

TEST_F(WindowTest, SizeBoxesRunTheSidesTheirTextsNameAndRefuseAnyOtherText) {
  const struct {
    const char* rowsText;
    const char* columnsText;
    int rows, columns;  // 0: refused, nothing runs
  } cases[] = {
      {"3", "3", 3, 3},      // texts of items
      {"１６", "2", 16, 2},  // sides the lists do not show, typed in either digits
      {" ７ ", "1", 7, 1},
      {"", "1", 16, 1},      // the empty last item
      {"abc", "2", 0, 0},
      {"3", "17", 0, 0},
      {"0", "2", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rowsText) + " x " + c.columnsText);
    form->Status().ClearMessage();
    form->SuEdit->SetText("untouched");
    form->TateCB->setEditText(QString::fromUtf8(c.rowsText));
    form->YokoCB->setEditText(QString::fromUtf8(c.columnsText));
    form->Button1->click();
    if (c.rows > 0) {
      EXPECT_EQ(State.Tate, c.rows);
      EXPECT_EQ(State.Yoko, c.columns);
      EXPECT_NE(Count(), "untouched");
      EXPECT_TRUE(form->Status().Message().isEmpty());
      continue;
    }
    // Nothing ran; the box is marked and says what it takes, and so does
    // the status bar.
    EXPECT_EQ(Count(), "untouched");
    SizeBox* refused = QString::fromUtf8(c.rowsText) == "3" ? form->YokoCB : form->TateCB;
    EXPECT_EQ(form->focusWidget(), refused);
    const QString message = form->Status().Message();
    EXPECT_TRUE(message.contains(SizeBox::Takes())) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("「%1」").arg(refused->currentText())))
        << message.toStdString();
    EXPECT_TRUE(refused->toolTip().contains(SizeBox::Takes()));
    EXPECT_NE(refused->palette().color(QPalette::Base), form->SuEdit->palette().color(QPalette::Base));
    EXPECT_TRUE(errors.empty());
  }
  // A box mended is unmarked again; the lists keep their items.
  form->TateCB->setEditText("5");
  EXPECT_EQ(form->TateCB->palette().color(QPalette::Base), form->SuEdit->palette().color(QPalette::Base));
  EXPECT_FALSE(form->TateCB->toolTip().contains(SizeBox::Takes()));
  ASSERT_EQ(form->TateCB->count(), 15);
  EXPECT_EQ(form->TateCB->itemText(0), "2");
  EXPECT_EQ(form->TateCB->itemText(13), "15");
  EXPECT_EQ(form->TateCB->itemText(14), "");
  // The other commands that read the sizes refuse them too.
  form->YokoCB->setEditText("x");
  form->SuEdit->SetText("untouched");
  form->FastSearchItem->trigger();
  form->CountItem->trigger();
  form->SampleItem->trigger();  // would wait for its dialog
  form->Button2->click();
  EXPECT_EQ(Count(), "untouched");
  EXPECT_TRUE(MessagesShown(form.get()).empty());
}

TEST_F(WindowTest, AFailingPrinterIsReportedAndTheWindowStaysUsable) {
  const struct {
    const char* name;
    std::function<void(fakes::FakePrinter&)> breakIt;
    const char* message;
    const char* countLeft;  // what the run had done stays done
  } cases[] = {
      {"no device", [](fakes::FakePrinter& p) { p.failHandle = true; }, "no printer", ""},
      {"drawing", [](fakes::FakePrinter& p) { p.canvas.failLineTo = true; }, "line failed", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    fakes::CallLog log;
    fakes::FakePrinter printer(log);
    c.breakIt(printer);
    ReplaceAppPrinter(&printer);
    form->PrintCB->setChecked(true);
    form->Button1->click();
    EXPECT_EQ(errors, std::vector<std::string>{c.message});
    EXPECT_EQ(Count(), c.countLeft);
    // The caption says how the run ended: not 中止, which is Esc's.
    EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8("   —   印刷エラー · 解 %1 / 2 (%2%)")
                                                  .arg(SolutionsShown())
                                                  .arg(SolutionsShown() * 50.0, 0, 'f', 1)))
        << form->windowTitle().toStdString();
    for (QWidget* w : {(QWidget*)form->Button1, (QWidget*)form->Button2, (QWidget*)form->Button3,
                       (QWidget*)form->TateCB, (QWidget*)form->YokoCB, (QWidget*)form->PrintCB})
      EXPECT_TRUE(w->isEnabled());

    form->PrintCB->setChecked(false);
    form->Button1->click();
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(errors.size(), 1u);
    ReplaceAppPrinter(nullptr);
  }
}

// Memory running out is an error like any other: its box names what ran
// out, and the caption does not pretend that Esc ended the run.
TEST_F(WindowTest, RunningOutOfMemoryIsShownAsAnErrorAndNotAsAStop) {
  fakes::CallLog log;
  fakes::FakePrinter printer(log);
  printer.outOfMemory = true;
  ReplaceAppPrinter(&printer);
  form->PrintCB->setChecked(true);
  form->Button1->click();
  EXPECT_EQ(errors, std::vector<std::string>{
                        "Not enough memory while running the counter search on the 2 x 2 grid."});
  const QString caption = form->windowTitle();
  EXPECT_TRUE(caption.contains(QString::fromUtf8("エラーで中断 · 解 0"))) << caption.toStdString();
  EXPECT_FALSE(caption.contains(QString::fromUtf8("中止"))) << caption.toStdString();
  EXPECT_TRUE(form->Button1->isEnabled());
}

// With a real limit: random paths on 15 x 15 weigh about 1 GB, given 100 MB
// more than the window holds. In a child process, so that the limit ends
// with it.
TEST_F(WindowTest, RandomPathsPastARealMemoryLimitEndOnAnErrorThatSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetSize(15, 15);
  const auto drawUnderLimit = [&] {
    const AddressSpaceLimit limit(std::int64_t{100} << 20);
    form->Dispatch([&] { form->DrawSamples(1, 1); });
    const std::string caption = form->windowTitle().toStdString();
    const bool told = errors.size() == 1 && errors[0].find("memory") != std::string::npos &&
                      errors[0].find("15 x 15") != std::string::npos;
    const bool captioned = caption.find("エラーで中断 · 抽選 0 本") != std::string::npos;
    std::fprintf(stderr, "errors: %s\ncaption: %s\n", errors.empty() ? "none" : errors[0].c_str(),
                 caption.c_str());
    std::_Exit(told && captioned ? 0 : 1);
  };
  EXPECT_EXIT(drawUnderLimit(), ::testing::ExitedWithCode(0), "");
}

// A run that would leave the window too little memory stops keeping its
// paths, not running: it ends complete, and its sheet names the memory as
// the reason. With just the store's headroom left there is no room for its
// first block.
TEST_F(WindowTest, ARunKeepsNoPathThatWouldLeaveTheWindowWithoutMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetSize(5, 5);
  const auto runUnderLimit = [&] {
    const AddressSpaceLimit limit(static_cast<std::int64_t>(PathStore::kHeadroomBytes));
    form->Dispatch([&] { form->FastSearchItemClick(); });
    const PathStore& paths = form->LastPaths();
    const std::string caption = form->windowTitle().toStdString();
    std::fprintf(stderr, "errors: %s\ncaption: %s\nkept %zu of %zu\n",
                 errors.empty() ? "none" : errors[0].c_str(), caption.c_str(), paths.Kept(),
                 paths.Added());
    std::_Exit(errors.empty() && caption.find("完了") != std::string::npos &&
                       paths.Added() == 104 && paths.Kept() == 0 &&
                       paths.Reached() == PathStore::Limit::Memory
                   ? 0
                   : 1);
  };
  EXPECT_EXIT(runUnderLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, ControlsThatStartOrSteerARunAreLockedWhileItRuns) {
  const QWidget* locked[] = {form->Button1, form->Button2, form->Button3,
                             form->TateCB, form->YokoCB, form->PrintCB};
  for (TButton* command : {form->Button1, form->Button2}) {
    std::vector<bool> enabled;
    // The count box is emptied, so that the run's count shows as a change.
    form->Button3->click();
    QMetaObject::Connection c = OnFirstCount([&](const QString&) {
      for (const QWidget* w : locked) enabled.push_back(w->isEnabled());
    });
    command->setFocus();
    command->click();
    QObject::disconnect(c);
    EXPECT_EQ(enabled, std::vector<bool>(6, false));
    for (const QWidget* w : locked) EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(form->focusWidget(), command);
  }
}

TEST_F(WindowTest, TheCountBoxTakesNoTypingWhileARunGoesOn) {
  auto type = [this] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(form->SuEdit, &key);
  };
  std::string shownDuring, typedDuring;
  QMetaObject::Connection c = OnFirstCount([&](const QString& t) {
    shownDuring = t.toStdString();
    type();
    typedDuring = Count();
  });
  form->SuEdit->setFocus();
  form->Button1->click();
  QObject::disconnect(c);
  ASSERT_FALSE(shownDuring.empty());
  EXPECT_EQ(typedDuring, shownDuring);
  EXPECT_EQ(Count(), "2");
  form->SuEdit->setFocus();
  form->SuEdit->end(false);
  type();
  EXPECT_EQ(Count(), "27") << "the box is locked after the run";
}

// A print server that takes the connection and never answers: Esc must end
// the wait as it ends a run, long before the wait's own time limit.
TEST_F(WindowTest, EscEndsAWaitOnAPrintServerThatNeverAnswers) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(listener, 4), 0);  // the kernel takes the connection; no one answers
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size), 0);
  const std::string server = "127.0.0.1:" + std::to_string(ntohs(at.sin_port));
  setenv("CUPS_SERVER", server.c_str(), 1);
  QTimer::singleShot(300, form.get(), [this] { PostEscape(form->Button1); });
  form->PrintCB->setChecked(true);
  form->Button1->click();
  unsetenv("CUPS_SERVER");
  ::close(listener);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("stopped"), std::string::npos) << errors[0];
  EXPECT_TRUE(form->Button1->isEnabled());
}

TEST_F(WindowTest, AClickQueuedDuringARunIsDroppedWhenItEnds) {
  OnFirstCount([&](const QString&) { PostClick(form->Button3); });
  form->Button1->click();
  QApplication::processEvents();
  EXPECT_EQ(Count(), "2");
  // The same click after the run does clear.
  PostClick(form->Button3);
  QApplication::processEvents();
  EXPECT_EQ(Count(), "");
}

TEST_F(WindowTest, EscStopsEitherSearchWhichEndsAsIfExhausted) {
  SetSize(7, 7);
  for (TButton* command : {form->Button1, form->Button2}) {
    SCOPED_TRACE(command->text().toStdString());
    // Fires when the run first lets the window handle its events: the
    // clicks meet disabled controls, the Esc stops the run.
    QTimer::singleShot(0, form.get(), [&] {
      PostClick(form->Button3);
      PostClick(form->PrintCB);
      PostEscape(form->SuEdit);
    });
    command->click();
    const int n = SolutionsShown();
    EXPECT_LT(n, k7x7Paths);
    EXPECT_EQ(State.SolutionCount, n);
    EXPECT_EQ(form->Image1->Height(), FittedHeight(n));
    if (n > 0) {
      EXPECT_EQ(SheetPixel(30, 30), clBlue);
    }
    EXPECT_FALSE(form->PrintCB->isChecked());
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(WindowTest, TheCaptionShowsTheWorkDoneDuringARunAndThatItWasStoppedAfter) {
  form->SetTotalSource(nullptr);
  SetSize(7, 7);
  const QString stored = form->windowTitle();
  for (TButton* command : {form->Button1, form->Button2}) {
    QString during;
    QTimer::singleShot(0, form.get(), [&] {
      during = form->windowTitle();
      PostEscape(form->SuEdit);
    });
    command->click();
    EXPECT_TRUE(during.startsWith(stored)) << during.toStdString();
    EXPECT_TRUE(during.contains(QString::fromUtf8("実行中"))) << during.toStdString();
    EXPECT_TRUE(during.contains("Esc")) << during.toStdString();
    const QString after = form->windowTitle();
    EXPECT_TRUE(after.startsWith(stored)) << after.toStdString();
    EXPECT_TRUE(after.contains(QString::fromUtf8("中止"))) << after.toStdString();
    // With no counter there is no total to show.
    EXPECT_FALSE(after.contains("/")) << after.toStdString();
  }
  // The next command, クリア, leaves the stored caption alone again.
  form->Button3->click();
  EXPECT_EQ(form->windowTitle(), stored);
}

TEST_F(WindowTest, ClosingTheWindowDuringARunStopsItThenCloses) {
  SetSize(7, 7);
  QTimer::singleShot(0, form.get(), [&] { form->close(); });
  form->Button2->click();
  EXPECT_TRUE(form->isVisible());
  const int n = SolutionsShown();
  EXPECT_LT(n, k7x7Paths);
  EXPECT_EQ(form->Image1->Height(), FittedHeight(n));
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
}

// ---- menus, status and files

// A counter that knows the totals of a few grids from outside this
// program: corner-to-corner paths through every cell (every cell but one
// when both sides are even).
std::optional<PathCount> KnownTotals(int rows, int columns) {
  const struct {
    int rows, columns;
    PathCount total;
  } known[] = {{3, 4, 4}, {4, 5, 20}, {5, 5, 104}, {7, 7, k7x7Paths}, {9, 9, 2688307514u}};
  for (const auto& k : known)
    if (k.rows == rows && k.columns == columns) return k.total;
  return std::nullopt;
}

TotalSource KnownTotalSource() {
  return [](int rows, int columns, CountWatch&) { return KnownTotals(rows, columns); };
}

TEST_F(WindowTest, MenusOfferEveryItemWithAShortcutAndATip) {
  const struct {
    QAction* item;
    const char* text;
  } items[] = {
      {form->SaveSheetItem, "シートを画像で保存…"}, {form->ExportPdfItem, "PDF に書き出す…"},
      {form->PrintItem, "印刷…"},                   {form->PreviewItem, "印刷プレビュー…"},
      {form->QuitItem, "終了"},                     {form->CopySeedItem, "シードをコピー"},
      {form->CountItem, "経路の数を数える"},
      {form->FastSearchItem, "高速列挙"},           {form->SampleItem, "ランダムな経路…"},
      {form->FirstItem, "先頭へ"},                 {form->LastItem, "末尾へ"},
      {form->GoToItem, "経路へ移動…"},             {form->ZoomInItem, "拡大"},
      {form->ZoomOutItem, "縮小"},                 {form->ActualSizeItem, "実寸"},
      {form->AboutItem, "Zenkora について"},
  };
  for (const auto& i : items) {
    SCOPED_TRACE(i.text);
    EXPECT_EQ(i.item->text(), QString::fromUtf8(i.text));
    EXPECT_FALSE(i.item->shortcut().isEmpty());
    EXPECT_FALSE(i.item->statusTip().isEmpty());
  }
  EXPECT_EQ(form->SaveSheetItem->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(form->QuitItem->shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_EQ(form->PrintItem->shortcut(), QKeySequence("Ctrl+P"));
  const struct {
    QAction* item;
    const char* keys;
  } viewKeys[] = {{form->FirstItem, "Ctrl+Home"},  {form->LastItem, "Ctrl+End"},
                  {form->GoToItem, "Ctrl+G"},      {form->ZoomInItem, "Ctrl++"},
                  {form->ZoomOutItem, "Ctrl+-"},   {form->ActualSizeItem, "Ctrl+0"}};
  for (const auto& k : viewKeys) EXPECT_EQ(k.item->shortcut(), QKeySequence(k.keys)) << k.keys;
  QStringList menus;
  for (QAction* a : form->MenuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{QString::fromUtf8("ファイル(&F)"), QString::fromUtf8("編集(&E)"),
                                QString::fromUtf8("計算(&C)"), QString::fromUtf8("表示(&V)"),
                                QString::fromUtf8("ヘルプ(&H)")}));
  // A tip is shown in the status bar while the pointer rests on an item.
  form->SaveSheetItem->showStatusText(form->MenuBar());
  EXPECT_EQ(form->Status().Message(), form->SaveSheetItem->statusTip());
  // Nothing to save, export or copy before a run; the counter comes with
  // the window, and without one there is no count.
  EXPECT_FALSE(form->SaveSheetItem->isEnabled());
  EXPECT_FALSE(form->ExportPdfItem->isEnabled());
  EXPECT_FALSE(form->PrintItem->isEnabled());
  EXPECT_FALSE(form->PreviewItem->isEnabled());
  EXPECT_FALSE(form->CopySeedItem->isEnabled());
  EXPECT_TRUE(form->CountItem->isEnabled());
  EXPECT_TRUE(form->SampleItem->isEnabled());
  form->SetTotalSource(nullptr);
  EXPECT_FALSE(form->CountItem->isEnabled());
  form->SetTotalSource(KnownTotalSource());
  EXPECT_TRUE(form->CountItem->isEnabled());
}

TEST_F(WindowTest, SaveAndExportAreOfferedOnlyWhenThereIsSomethingToSave) {
  // Printing and its preview are offered as the export is.
  const auto offered = [&] {
    EXPECT_EQ(form->PrintItem->isEnabled(), form->ExportPdfItem->isEnabled());
    EXPECT_EQ(form->PreviewItem->isEnabled(), form->ExportPdfItem->isEnabled());
    return std::pair{form->SaveSheetItem->isEnabled(), form->ExportPdfItem->isEnabled()};
  };
  SetSize(2, 3);  // one path
  form->Button1->click();
  EXPECT_EQ(offered(), std::pair(true, true));
  // クリア whitens the sheet; the last run's tiles can still be exported.
  form->Button3->click();
  EXPECT_EQ(offered(), std::pair(false, true));
  // A run that drew no path, its printer failing first, leaves nothing.
  fakes::CallLog log;
  fakes::FakePrinter printer(log);
  printer.failHandle = true;
  ReplaceAppPrinter(&printer);
  form->PrintCB->setChecked(true);
  form->Button1->click();
  ASSERT_EQ(SolutionsShown(), 0);
  EXPECT_EQ(offered(), std::pair(false, false));
  form->PrintCB->setChecked(false);
  SetSize(3, 3);
  form->Button2->click();
  EXPECT_EQ(offered(), std::pair(true, true));
  EXPECT_FALSE(form->CopySeedItem->isEnabled()) << "a search has no seed";
}

TEST_F(WindowTest, MenusAreLockedDuringARunExceptQuit) {
  form->SetTotalSource(KnownTotalSource());
  QAction* const items[] = {form->SaveSheetItem, form->ExportPdfItem, form->PrintItem,
                            form->PreviewItem,   form->CountItem,     form->FastSearchItem,
                            form->SampleItem,    form->AboutItem,     form->QuitItem};
  form->Button2->click();  // a first run, after which there is something to export
  for (QAction* a : items) ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
  SetSize(3, 4);
  std::vector<bool> during;
  OnFirstCount([&](const QString&) {
    for (QAction* a : items) during.push_back(a->isEnabled());
  });
  form->Button1->click();
  EXPECT_EQ(during,
            (std::vector<bool>{false, false, false, false, false, false, false, false, true}));
  for (QAction* a : items) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(WindowTest, FastSearchDrawsTheRecursiveSearchsPathsInItsOrder) {
  SetSize(5, 5);
  form->Button2->click();
  const std::vector<std::string> recursive = KeptPaths();
  ASSERT_EQ(recursive.size(), 104u);
  form->Button3->click();
  form->FastSearchItem->trigger();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Count(), "104");
  EXPECT_EQ(KeptPaths(), recursive);
  EXPECT_EQ(SheetPixel(40, 30), clBlue);
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("完了 · 解 104")));
}

TEST_F(WindowTest, QuitDuringARunStopsItThenCloses) {
  SetSize(7, 7);
  QTimer::singleShot(0, form.get(), [&] { form->QuitItem->trigger(); });
  form->Button1->click();
  EXPECT_TRUE(form->isVisible());
  EXPECT_LT(SolutionsShown(), k7x7Paths);
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("中止")));
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowTest, TheCaptionMeasuresARunAgainstTheTotalAndSaysHowItEnded) {
  form->SetTotalSource(KnownTotalSource());
  // A run to its end says it is complete.
  SetSize(4, 5);
  form->Button2->click();
  const QString stored = "Zenkora２   ver.1.01      ( by Zenkora developers   2026.4.8 )";
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("%1   —   完了 · 解 20").arg(stored));

  // A stopped 7 x 7 run shows the paths found of the total, during the run
  // and after it.
  SetSize(7, 7);
  QString during;
  int shownDuring = 0;
  QTimer::singleShot(0, form.get(), [&] {
    during = form->windowTitle();
    shownDuring = SolutionsShown();
    PostEscape(form->SuEdit);
  });
  form->Button2->click();
  EXPECT_TRUE(during.contains(QString::fromUtf8("/ 111,712 ("))) << during.toStdString();
  const int n = SolutionsShown();
  ASSERT_LT(n, k7x7Paths);
  ASSERT_GE(n, shownDuring);
  const QString after = form->windowTitle();
  const QString found = QLocale(QLocale::English).toString(n);
  EXPECT_TRUE(after.startsWith(stored + QString::fromUtf8("   —   中止 · 解 ") + found + " / 111,712 ("))
      << after.toStdString();
  EXPECT_TRUE(after.endsWith("%)")) << after.toStdString();
}

TEST_F(WindowTest, ATotalCountedBesideTheRunArrivesWhileItRuns) {
  // The count gives its answer only when the test lets it, as a wide
  // grid's count would arrive late.
  auto release = std::make_shared<std::atomic<bool>>(false);
  form->SetTotalSource([release](int rows, int columns, CountWatch& watch) {
    while (!*release && !watch.cancel) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return KnownTotals(rows, columns);
  });
  form->Totals().QuickCountSide = 0;
  SetSize(7, 7);
  std::vector<QString> captions;
  QTimer watch;
  const auto start = std::chrono::steady_clock::now();
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString caption = form->windowTitle();
    captions.push_back(caption);
    if (captions.size() == 1) *release = true;
    // Stops once the total has been shown, or after a bound that only a
    // fault reaches.
    if (caption.contains("111,712") ||
        std::chrono::steady_clock::now() - start > std::chrono::seconds(60))
      PostEscape(form->SuEdit);
  });
  watch.start(20);
  form->Button2->click();
  watch.stop();
  ASSERT_GE(captions.size(), 2u);
  EXPECT_TRUE(captions.front().contains(QString::fromUtf8("総数を計算中")))
      << captions.front().toStdString();
  EXPECT_TRUE(captions.back().contains(QString::fromUtf8("実行中")));
  EXPECT_TRUE(captions.back().contains(QString::fromUtf8("/ 111,712 ("))) << captions.back().toStdString();
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("中止 · 解 ")));
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("/ 111,712 (")));
}

TEST_F(WindowTest, CountingPathsShowsTheGroupedTotalAndKeepsItInTheCaption) {
  const struct {
    const char* name;
    TotalSource source;
  } sources[] = {{"the known totals", KnownTotalSource()}, {"the frontier counter", CountedTotals()}};
  for (const auto& source : sources) {
    for (int quick : {13, 0}) {  // counted at once, and beside the window
      SCOPED_TRACE(std::string(source.name) + ", quick side " + std::to_string(quick));
      form->SetTotalSource(source.source);  // forgets the total counted before
      for (QMessageBox* box : form->findChildren<QMessageBox*>()) delete box;
      form->Totals().QuickCountSide = quick;
      SetSize(9, 9);
      form->CountItem->trigger();
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(MessagesShown(form.get()),
                std::vector<QString>{QString::fromUtf8("9 × 9 のグリッドの経路の数: 2,688,307,514")});
      EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8("9 × 9 の経路: 2,688,307,514")))
          << form->windowTitle().toStdString();
    }
  }
  // A grid the counter cannot count is an error, not a number.
  form->SetTotalSource(KnownTotalSource());
  SetSize(8, 9);
  form->CountItem->trigger();
  EXPECT_EQ(errors.size(), 1u);
}

// Waits, handling the window's events, until done() or a bound that only a
// fault reaches; says whether done() came true.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(CountedTotalsTest, GivesThePublishedTotalsAndNothingOnceCancelled) {
  // Corner-to-corner paths of the square grids with odd sides, and those
  // missing one cell on an even square, from the literature; 1 x 5 has one.
  const struct {
    int rows, columns;
    PathCount total;
  } known[] = {{1, 5, 1}, {3, 3, 2}, {5, 5, 104}, {7, 7, k7x7Paths}, {9, 9, 2688307514u}};
  const TotalSource source = CountedTotals();
  for (const auto& k : known) {
    SCOPED_TRACE(std::to_string(k.rows) + " x " + std::to_string(k.columns));
    CountWatch watch;
    EXPECT_EQ(source(k.rows, k.columns, watch), std::optional<PathCount>(k.total));
    EXPECT_GT(watch.cells, 0) << "told no progress";
  }

  // A 16 x 16 count takes seconds; cancelled after it has started, it gives
  // up, well within a bound that only a count ignoring cancel reaches.
  CountWatch watch;
  std::atomic<bool> returned{false};
  std::optional<PathCount> total = 1;
  std::thread counting([&] {
    total = source(16, 16, watch);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  watch.cancel = true;
  const bool ended = WaitFor([&] { return returned.load(); }, std::chrono::seconds(10));
  counting.join();
  EXPECT_TRUE(ended) << "the count went on after it was cancelled";
  EXPECT_EQ(total, std::nullopt);
}

TEST_F(WindowTest, TheWindowCountsItsOwnTotalsForItsRunsAndItsCountCommand) {
  // No source set: the window's own counter.
  SetSize(7, 7);
  QTimer::singleShot(0, form.get(), [&] { PostEscape(form->SuEdit); });
  form->Button1->click();
  const QString stopped = form->windowTitle();
  EXPECT_TRUE(stopped.contains(QString::fromUtf8("中止 · 解 "))) << stopped.toStdString();
  EXPECT_TRUE(stopped.contains(" / 111,712 (")) << stopped.toStdString();

  SetSize(5, 5);
  form->CountItem->trigger();
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8("5 × 5 の経路: 104")))
      << form->windowTitle().toStdString();
}

TEST_F(WindowTest, EscGivesUpALongCountWhichShowsNothingAndStopsCounting) {
  // The window's counter, watched for when it gives its answer.
  auto returned = std::make_shared<std::atomic<bool>>(false);
  auto gave = std::make_shared<std::optional<PathCount>>();
  form->SetTotalSource([returned, gave, counter = CountedTotals()](
                           int rows, int columns, CountWatch& watch) {
    *gave = counter(rows, columns, watch);
    *returned = true;
    return *gave;
  });
  const QString stored = form->windowTitle();
  SetSize(16, 16);  // the empty last item
  QString during;
  QTimer::singleShot(200, form.get(), [&] {
    during = form->windowTitle();
    PostEscape(form->SuEdit);
  });
  form->CountItem->trigger();
  EXPECT_TRUE(during.contains(QString::fromUtf8("16 × 16 の経路を数えています"))) << during.toStdString();
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(MessagesShown(form.get()).empty());
  EXPECT_EQ(form->windowTitle(), stored);
  EXPECT_TRUE(form->CountItem->isEnabled());
  // The count itself gives up too, rather than running on unseen.
  ASSERT_TRUE(WaitFor([&] { return returned->load(); }, std::chrono::seconds(10)))
      << "the count went on after Esc";
  EXPECT_EQ(*gave, std::nullopt);
}

// The cells of a kept path, checked to be a path the searches list: from
// the top-left to the bottom-right cell, a cell a move, each cell once.
bool IsListedPath(const PathArray& X, const PathArray& Y, int moveCount, int rows, int columns) {
  std::vector<bool> seen(rows * columns, false);
  for (int i = 0; i <= moveCount; ++i) {
    if (X[i] < 0 || X[i] >= columns || Y[i] < 0 || Y[i] >= rows || seen[Y[i] * columns + X[i]])
      return false;
    seen[Y[i] * columns + X[i]] = true;
    if (i > 0 && std::abs(X[i] - X[i - 1]) + std::abs(Y[i] - Y[i - 1]) != 1) return false;
  }
  return X[0] == 0 && Y[0] == 0 && X[moveCount] == columns - 1 && Y[moveCount] == rows - 1 &&
         moveCount == rows * columns - 1;
}

TEST_F(WindowTest, RandomPathsAreDrawnAsTilesCountedAndPrintedAndRepeatWithTheirSeed) {
  fakes::CallLog printed;
  fakes::FakePrinter printer(printed);
  ReplaceAppPrinter(&printer);
  form->PrintCB->setChecked(true);
  SetSize(5, 5);
  // Each kept path checked to be one the searches list.
  auto kept = [&] {
    PathArray X{}, Y{};
    for (std::size_t i = 0; i < form->LastPaths().Kept(); ++i) {
      form->LastPaths().Path(i, X, Y);
      EXPECT_TRUE(IsListedPath(X, Y, form->LastPaths().MoveCount(), 5, 5)) << i;
    }
    return KeptPaths();
  };
  form->DrawSamples(5, 20261215);
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(Count(), "5");
  const std::vector<std::string> first = kept();
  EXPECT_EQ(first.size(), 5u);
  // Five tiles of the seven in the first row: each starts at its tile's
  // top-left corner, and the sixth tile's corner stays white.
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(SheetPixel(30 + (n - 1) * State.TileWidth, 30), n <= 5 ? clBlue : clWhite) << n;
  EXPECT_EQ(form->Image1->Height(), FittedHeight(5));
  EXPECT_EQ(form->windowTitle().section(QString::fromUtf8("   —   "), 1),
            QString::fromUtf8("完了 · 抽選 5 本 (全 104 本から) · シード 20261215"));
  // Printed as the tiles were drawn.
  fakes::CallLog replayed;
  fakes::FakePrinter again(replayed);
  PrintPaths(form->LastPaths(), again);
  EXPECT_EQ(replayed, printed);

  // The same seed draws the same paths; another seed, others (104^5 to 1).
  form->PrintCB->setChecked(false);
  form->DrawSamples(5, 20261215);
  EXPECT_EQ(kept(), first);
  form->DrawSamples(5, 7);
  EXPECT_NE(kept(), first);
  EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8("シード 7")));
}

// The room a line edit has for its text.
int TextRoom(const QLineEdit& e) {
  const int frame = e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &e);
  return e.contentsRect().width() - 2 * frame - e.textMargins().left() - e.textMargins().right() - 4;
}

TEST_F(WindowTest, TheRandomPathsDialogIsWideEnoughForItsTexts) {
  SampleDialog dialog(form.get());
  dialog.show();
  QApplication::processEvents();
  const QLineEdit& seed = *dialog.SeedBox();
  const QFontMetrics metrics(seed.font());
  EXPECT_EQ(seed.placeholderText(), QString::fromUtf8("空欄なら新しいシード"));
  EXPECT_GE(TextRoom(seed), metrics.horizontalAdvance(seed.placeholderText()));
  EXPECT_GE(TextRoom(seed), metrics.horizontalAdvance("18446744073709551615"));
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->wordWrap()) continue;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
        << label->text().toStdString();
  }
}

TEST_F(WindowTest, TheRandomPathsCommandAsksHowManyAndASeedAndStopsOnEsc) {
  SetSize(4, 5);
  // Answers the dialog when it shows: count paths, with the seed typed.
  int asked = 0;
  std::vector<int> defaults;
  bool refusedBadSeed = false;
  auto answer = [&](bool accept, int count, const char* seed) {
    QTimer::singleShot(0, form.get(), [&, accept, count, seed] {
      for (SampleDialog* dialog : form->findChildren<SampleDialog*>()) {
        if (!dialog->isVisible()) continue;
        ++asked;
        defaults.push_back(dialog->Count());
        EXPECT_EQ(dialog->CountBox()->minimum(), 1);
        EXPECT_EQ(dialog->CountBox()->maximum(), 1000000);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ランダムな経路"));
        // Qt's own buttons speak the window's language.
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("キャンセル"));
        dialog->SeedBox()->setText("12x");
        refusedBadSeed = !buttons->button(QDialogButtonBox::Ok)->isEnabled();
        dialog->CountBox()->setValue(count);
        dialog->SeedBox()->setText(QString::fromUtf8(seed));
        accept ? dialog->accept() : dialog->reject();
      }
    });
  };
  form->SuEdit->SetText("untouched");
  answer(false, 7, "");
  form->SampleItem->trigger();
  EXPECT_EQ(Count(), "untouched");
  answer(true, 7, "");
  form->SampleItem->trigger();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(defaults, (std::vector<int>{100, 100}));
  EXPECT_TRUE(refusedBadSeed);
  EXPECT_EQ(Count(), "7");
  EXPECT_EQ(form->LastPaths().Kept(), 7u);
  const QString caption = form->windowTitle();
  EXPECT_TRUE(caption.contains(QString::fromUtf8("完了 · 抽選 7 本 (全 20 本から) · シード ")))
      << caption.toStdString();
  // A seed given, in full-width digits, draws what that seed draws.
  answer(true, 7, "１２３４５");
  form->SampleItem->trigger();
  EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8("シード 12345")))
      << form->windowTitle().toStdString();
  const std::vector<std::string> drawn = KeptPaths();
  form->DrawSamples(7, 12345);
  EXPECT_EQ(KeptPaths(), drawn);

  // A million draws on 7 x 7, stopped by Esc: fewer tiles, and the caption
  // says so.
  SetSize(7, 7);
  answer(true, 1000000, "");
  OnFirstCount([&](const QString&) { PostEscape(form->SuEdit); });
  form->SampleItem->trigger();
  EXPECT_TRUE(errors.empty());
  EXPECT_LT(SolutionsShown(), 1000000);
  EXPECT_EQ(form->LastPaths().Kept(), static_cast<std::size_t>(SolutionsShown()));
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("中止 · 抽選 ")))
      << form->windowTitle().toStdString();
}

TEST_F(WindowTest, ARunStartsWithTheSheetScrolledToTheTop) {
  SetSize(4, 6);
  form->Button2->click();  // a sheet to scroll, 4360 high
  QApplication::processEvents();
  form->ScrollBox1->verticalScrollBar()->setValue(2000);
  ASSERT_EQ(form->ScrollBox1->verticalScrollBar()->value(), 2000);
  int atFirstTile = -1;
  OnFirstCount([&](const QString&) {
    atFirstTile = form->ScrollBox1->verticalScrollBar()->value();
  });
  // 104 paths, 1860 high: a sheet that could stay scrolled down.
  SetSize(5, 5);
  form->Button1->click();
  EXPECT_EQ(atFirstTile, 0);
}

TEST_F(WindowTest, TheSheetsBoxGrowsAndShrinksWithTheWindow) {
  const QSize start = form->size();
  form->resize(start + QSize(200, 100));
  QApplication::processEvents();
  EXPECT_EQ(form->ScrollBox1->geometry(), QRect(24, 71, 1050, 540));
  form->resize(start);
  QApplication::processEvents();
  EXPECT_EQ(form->ScrollBox1->geometry(), QRect(24, 71, 850, 440));
  // Never so small that the row of controls is cut off.
  form->resize(300, 100);
  QApplication::processEvents();
  EXPECT_GE(form->ClientArea()->width(), 841);
  EXPECT_GT(form->ScrollBox1->height(), 100);
}

TEST_F(WindowTest, ControlsHaveNamesAndTheBoxesAndButtonsTips) {
  for (QWidget* w : {(QWidget*)form->TateCB, (QWidget*)form->YokoCB, (QWidget*)form->Button1,
                     (QWidget*)form->Button2, (QWidget*)form->Button3}) {
    EXPECT_FALSE(w->accessibleName().isEmpty());
    EXPECT_FALSE(w->toolTip().isEmpty());
  }
  for (QWidget* w : {(QWidget*)form->PrintCB, (QWidget*)form->SuEdit, (QWidget*)form->ScrollBox1})
    EXPECT_FALSE(w->accessibleName().isEmpty());
  EXPECT_FALSE(form->windowIcon().isNull());
  EXPECT_FALSE(form->windowIcon().pixmap(32, 32).isNull());
}

TEST_F(WindowTest, AboutNamesTheVersionAndQt) {
  form->AboutItem->trigger();
  const std::vector<QString> shown = MessagesShown(form.get());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains("Zenkora 1.01")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QString("Qt ") + qVersion())) << shown[0].toStdString();
}

TEST_F(WindowTest, SavingTheSheetWritesTheShownSheetAsPng) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SetSize(3, 3);
  form->Button1->click();
  const std::string path = (dir.path() + "/sheet.png").toStdString();
  form->SaveSheetPng(path);
  EXPECT_TRUE(errors.empty());
  const QImage png(QString::fromStdString(path));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(900, FittedHeight(2)));
  EXPECT_EQ(png.pixel(40, 30) & 0xFFFFFF, clBlue);
  EXPECT_EQ(png.pixel(40, 40) & 0xFFFFFF, clWhite);

  // A file that cannot be written is reported in the error box.
  form->Dispatch([&] { form->SaveSheetPng(dir.path().toStdString() + "/no/such/folder/x.png"); });
  EXPECT_EQ(errors.size(), 1u);
}

// The rows in a PNG file's header.
std::int64_t PngRows(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray header = file.read(24);
  if (header.size() < 24) return -1;
  const auto byte = [&](int i) { return static_cast<std::int64_t>(static_cast<unsigned char>(header[i])); };
  return byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23);
}

// A long run fits the sheet far taller than its bitmap (past 2^31 on 8 x
// 8); the window saves what --sheet writes, the bitmap's rows at most.
TEST_F(WindowTest, SavingATallSheetWritesAtMostTheSheetsRows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  form->Button1->click();
  for (const std::int64_t shown : {std::int64_t{500060}, std::int64_t{4020060},
                                   std::int64_t{180} * 16897722 + 60}) {
    SCOPED_TRACE(shown);
    form->Image1->SetHeight(shown);
    EXPECT_EQ(form->Image1->Height(), shown);
    const std::string path = (dir.path() + "/tall.png").toStdString();
    form->Dispatch([&] { form->SaveSheetPng(path); });
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(PngRows(path), SheetHeight);
  }
}

// The PDF export writes in the background while the window stays live:
// Esc or a close stops it as it stops a run, and nothing is written.
TEST_F(WindowTest, EscOrACloseStopsThePdfExportWhichWritesNothing) {
  SetSize(6, 6);
  form->FastSearchItem->trigger();  // 10180 paths, some 190 pages
  ASSERT_EQ(form->LastPaths().Kept(), 10180u);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "close" : "Esc");
    const std::string path = (dir.path() + (close ? "/closed.pdf" : "/stopped.pdf")).toStdString();
    QTimer::singleShot(0, form.get(), [&] {
      if (close)
        form->close();
      else
        PostEscape(form->SuEdit);
    });
    form->Dispatch([&] { form->ExportPdf(path); });
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0)
        << "a temporary file was left";
    EXPECT_TRUE(form->Status().Message().contains(QString::fromUtf8("中止")));
  }
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible()) << "the close did not close the window after the export";
}

TEST_F(WindowTest, TheLastRunsPathsAreKeptAndExportedAsItsPrintJob) {
  // The run prints on a recording printer; the kept paths, printed again,
  // make the very same job.
  fakes::CallLog printed;
  fakes::FakePrinter printer(printed);
  printer.dpi = 1200;
  ReplaceAppPrinter(&printer);
  form->PrintCB->setChecked(true);
  SetSize(4, 6);
  form->Button2->click();
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(form->LastPaths().Kept(), 256u);
  fakes::CallLog replayed;
  fakes::FakePrinter again(replayed);
  again.dpi = 1200;
  PrintPaths(form->LastPaths(), again);
  EXPECT_EQ(replayed, printed);

  // A stopped run keeps what it found, and the export writes a PDF file.
  form->PrintCB->setChecked(false);
  SetSize(7, 7);
  QTimer::singleShot(0, form.get(), [&] { PostEscape(form->SuEdit); });
  form->Button2->click();
  EXPECT_EQ(form->LastPaths().Kept(), static_cast<std::size_t>(SolutionsShown()));
  EXPECT_EQ(form->LastPaths().Rows(), 7);
  QTemporaryDir dir;
  const QString pdf = dir.path() + "/tiles.pdf";
  SetSize(2, 2);  // the boxes no longer matter
  form->ExportPdf(pdf.toStdString());
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
}

// ---- the sheet's view

// The tile of path n (from 1) of the last run as the sheet draws it, on a
// bitmap tall enough for it, and as the window's view shows it now; the
// part of the sheet from its start cell's point less margin, size across.
struct TileShown {
  QImage drawn;
  QImage shown;
};
TileShown CompareTile(TForm1& form, std::uint64_t n, int margin, int size) {
  const PathStore& paths = form.LastPaths();
  SearchState s;
  s.Tate = paths.Rows();
  s.Yoko = paths.Columns();
  s.MoveCount = paths.MoveCount();
  s.TileWidth = TileSizeOf(s.Yoko);
  s.TileHeight = TileSizeOf(s.Tate);
  s.SolutionCount = static_cast<int>(n);
  const int x0 = s.TileWidth * static_cast<int>((n - 1) % TilesPerRow(s)) + SheetMargin;
  const int y0 = s.TileHeight * static_cast<int>((n - 1) / TilesPerRow(s)) + SheetMargin;
  HeadlessImage tall;
  tall.SetHeight(y0 + size);
  HeadlessHost host(s.Tate, s.Yoko, tall);
  ClearSheet(host);
  PathArray X{}, Y{};
  paths.Path(n - 1, X, Y);
  // As the sheet draws a tile, which a run leaves out past its bitmap's rows.
  DrawTile(tall.Canvas(), x0, y0, X, Y, s.MoveCount);
  TileShown t;
  t.drawn = tall.Bitmap()->Copy(QRect(x0 - margin, y0 - margin, size, size));
  const SheetView& view = *form.ScrollBox1;
  const QPoint at(static_cast<int>(view.Layout().ViewX(x0 - margin) - view.Horizontal().Offset()),
                  static_cast<int>(view.Layout().ViewY(y0 - margin) - view.Vertical().Offset()));
  t.shown = form.ScrollBox1->viewport()->grab(QRect(at, QSize(size, size))).toImage()
                .convertToFormat(QImage::Format_RGB32);
  return t;
}

TEST_F(WindowTest, TheSheetShowsEveryTileOfA7x7RunToTheLast) {
  SetSize(7, 7);
  form->FastSearchItem->trigger();
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(form->ScrollBox1->Tiles(), static_cast<std::uint64_t>(k7x7Paths));
  // Its sheet is fitted to every tile, far past the bitmap's rows.
  EXPECT_EQ(form->ScrollBox1->Vertical().Content(), 160 * 22343 + 60 - 8);

  form->LastItem->trigger();
  EXPECT_EQ(form->ScrollBox1->Selected(), static_cast<std::uint64_t>(k7x7Paths));
  EXPECT_EQ(form->ScrollBox1->Vertical().Offset(), form->ScrollBox1->Vertical().MaxOffset());
  // The last tile, inside its frame, as the sheet draws a tile.
  TileShown last = CompareTile(*form, k7x7Paths, 10, 141);
  EXPECT_TRUE(last.shown == last.drawn);
  EXPECT_EQ(form->Status().Selection(),
            QString::fromUtf8("経路 111,712 / 111,712   ") +
                QString::fromStdString(form->LastPaths().Moves(k7x7Paths - 1)));

  form->FirstItem->trigger();
  EXPECT_EQ(form->ScrollBox1->Selected(), 1u);
  EXPECT_EQ(form->ScrollBox1->Vertical().Offset(), 0);
  TileShown first = CompareTile(*form, 1, 10, 141);
  EXPECT_TRUE(first.shown == first.drawn);

  // クリア takes the tiles off the sheet, not the paths for the export.
  form->Button3->click();
  EXPECT_EQ(form->ScrollBox1->Tiles(), 0u);
  EXPECT_EQ(form->ScrollBox1->Selected(), 0u);
  EXPECT_TRUE(form->Status().Selection().isEmpty());
  EXPECT_EQ(form->LastPaths().Kept(), static_cast<std::size_t>(k7x7Paths));
}

TEST_F(WindowTest, GoingToAPathSelectsItsTileWhichOpensLarge) {
  SetSize(7, 7);
  form->FastSearchItem->trigger();
  // Answers the dialog when it shows: path 54,321.
  int maximum = 0;
  QTimer::singleShot(0, form.get(), [&] {
    for (QInputDialog* dialog : form->findChildren<QInputDialog*>()) {
      if (!dialog->isVisible()) continue;
      maximum = dialog->intMaximum();
      dialog->setIntValue(54321);
      dialog->accept();
    }
  });
  form->GoToItem->trigger();
  EXPECT_EQ(maximum, k7x7Paths);
  EXPECT_EQ(form->ScrollBox1->Selected(), 54321u);
  TileShown tile = CompareTile(*form, 54321, 10, 141);
  EXPECT_TRUE(tile.shown == tile.drawn);
  EXPECT_TRUE(form->Status().Selection().startsWith(QString::fromUtf8("経路 54,321 / 111,712   ")));

  // Opened large, it steps with the arrows, and the sheet follows.
  ASSERT_EQ(form->Viewer(), nullptr);
  form->OpenTile(54321);
  ASSERT_NE(form->Viewer(), nullptr);
  EXPECT_TRUE(form->Viewer()->isVisible());
  EXPECT_EQ(form->Viewer()->windowTitle(), QString::fromUtf8("経路 54,321 / 111,712"));
  EXPECT_EQ(form->Viewer()->Moves().toStdString(), form->LastPaths().Moves(54320));
  form->Viewer()->Step(1);
  EXPECT_EQ(form->ScrollBox1->Selected(), 54322u);
  // A click on another tile shows that one.
  form->GoToPath(7);
  EXPECT_EQ(form->Viewer()->Number(), 7u);
  // A new run closes it.
  SetSize(3, 3);
  form->Button1->click();
  EXPECT_FALSE(form->Viewer()->isVisible());
  EXPECT_EQ(form->ScrollBox1->Selected(), 0u);
}

TEST_F(WindowTest, FastListingOn9x9OpensEveryPathComputedWhenShown) {
  SetSize(9, 9);
  form->FastSearchItem->trigger();
  ASSERT_TRUE(errors.empty());
  constexpr std::uint64_t kTotal = 2688307514;
  EXPECT_TRUE(form->ScrollBox1->Computed());
  EXPECT_EQ(form->ScrollBox1->Tiles(), kTotal);
  EXPECT_EQ(form->ScrollBox1->Found(), kTotal);
  EXPECT_EQ(Count(), "2688307514");
  EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8("表示時に計算 · 解 2,688,307,514")))
      << form->windowTitle().toStdString();
  EXPECT_TRUE(form->Status().Message().contains(QString::fromUtf8("表示時に計算")));
  // Nothing was listed: there is nothing to save, export or print.
  EXPECT_EQ(form->LastPaths().Added(), 0u);
  EXPECT_FALSE(form->SaveSheetItem->isEnabled());
  EXPECT_FALSE(form->ExportPdfItem->isEnabled());

  // Ctrl+G past a spin box's int asks for the number as text.
  QTimer::singleShot(0, form.get(), [&] {
    for (QInputDialog* dialog : form->findChildren<QInputDialog*>()) {
      if (!dialog->isVisible()) continue;
      dialog->setTextValue("2,600,000,000");
      dialog->accept();
    }
  });
  form->GoToItem->trigger();
  EXPECT_EQ(form->ScrollBox1->Selected(), 2600000000u);
  EXPECT_EQ(form->Status().Selection(),
            QString::fromUtf8("経路 2,600,000,000 / 2,688,307,514   ") +
                QString::fromStdString(Unrank(9, 9, 2600000000)));

  // The last tile, and the opened tile stepping back from it.
  form->LastItem->trigger();
  EXPECT_EQ(form->ScrollBox1->Selected(), kTotal);
  EXPECT_EQ(form->ScrollBox1->Vertical().Offset(), form->ScrollBox1->Vertical().MaxOffset());
  form->OpenTile(kTotal);
  ASSERT_NE(form->Viewer(), nullptr);
  EXPECT_EQ(form->Viewer()->Moves().toStdString(), Unrank(9, 9, kTotal));
  form->Viewer()->Step(1);
  EXPECT_EQ(form->Viewer()->Number(), kTotal);
  form->Viewer()->Step(-1);
  EXPECT_EQ(form->ScrollBox1->Selected(), kTotal - 1);
  EXPECT_EQ(form->Viewer()->Moves().toStdString(), Unrank(9, 9, kTotal - 1));

  // A grid whose paths are kept runs as before, and the sheet is its run's.
  SetSize(7, 7);
  form->FastSearchItem->trigger();
  EXPECT_FALSE(form->ScrollBox1->Computed());
  EXPECT_EQ(form->ScrollBox1->Tiles(), static_cast<std::uint64_t>(k7x7Paths));
  EXPECT_TRUE(form->ExportPdfItem->isEnabled());
}

// 12 x 12's paths outnumber 64 bits: the sheet, the go-to, the status bar
// and the opened tile number them past 2^64.
TEST_F(WindowTest, FastListingOn12x12OpensAllItsPathsPast64Bits) {
  SetSize(12, 12);
  form->FastSearchItem->trigger();
  ASSERT_TRUE(errors.empty());
  const TileNumber kTotal = TileNumber{29725924602} * 1000000000 + 729604016;
  const QString total = QString::fromUtf8("29,725,924,602,729,604,016");
  EXPECT_TRUE(form->ScrollBox1->Computed());
  EXPECT_TRUE(form->ScrollBox1->Tiles() == kTotal);
  EXPECT_EQ(Count(), "29725924602729604016");
  EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8("表示時に計算 · 解 ") + total))
      << form->windowTitle().toStdString();

  // Ctrl+G to 2^64 + 1, typed with commas, and one past the last.
  auto goTo = [&](const char* typed) {
    QTimer::singleShot(0, form.get(), [&, typed] {
      for (QInputDialog* dialog : form->findChildren<QInputDialog*>()) {
        if (!dialog->isVisible()) continue;
        dialog->setTextValue(typed);
        dialog->accept();
      }
    });
    form->GoToItem->trigger();
  };
  const TileNumber past64 = (TileNumber{1} << 64) + 1;
  goTo("18,446,744,073,709,551,617");
  EXPECT_TRUE(form->ScrollBox1->Selected() == past64) << ToDecimal(form->ScrollBox1->Selected());
  EXPECT_EQ(form->Status().Selection(),
            QString::fromUtf8("経路 18,446,744,073,709,551,617 / ") + total + "   " +
                QString::fromStdString(Unrank(12, 12, past64)));
  goTo("29725924602729604017");
  EXPECT_TRUE(form->ScrollBox1->Selected() == kTotal) << ToDecimal(form->ScrollBox1->Selected());

  // The first, then the last tile at the sheet's end, and the opened tile
  // stepping back from it.
  form->FirstItem->trigger();
  EXPECT_EQ(form->ScrollBox1->Vertical().Offset(), 0);
  form->LastItem->trigger();
  EXPECT_TRUE(form->ScrollBox1->Selected() == kTotal);
  EXPECT_TRUE(form->ScrollBox1->Vertical().Offset() == form->ScrollBox1->Vertical().MaxOffset());
  EXPECT_GT(form->ScrollBox1->Vertical().Offset(), SheetCoord{INT64_MAX});
  form->OpenTile(kTotal);
  ASSERT_NE(form->Viewer(), nullptr);
  EXPECT_EQ(form->Viewer()->Moves().toStdString(), Unrank(12, 12, kTotal));
  EXPECT_EQ(form->Viewer()->windowTitle(), QString::fromUtf8("経路 ") + total + " / " + total);
  form->Viewer()->Step(-1);
  EXPECT_TRUE(form->ScrollBox1->Selected() == kTotal - 1);
  EXPECT_EQ(form->Viewer()->Moves().toStdString(), Unrank(12, 12, kTotal - 1));
  // The zoom keeps the selected tile in view.
  form->ScrollBox1->SetZoom(25);
  const TileLayout::Box box = form->ScrollBox1->Layout().ViewBox(kTotal - 2);
  EXPECT_GE(box.Top, form->ScrollBox1->Vertical().Offset());
  EXPECT_LE(box.Bottom, form->ScrollBox1->Vertical().Offset() + form->ScrollBox1->Vertical().View());
}

TEST_F(WindowTest, TheSaveDialogSaysHowManyTilesTheImageHolds) {
  QString title;
  auto readTitle = [&] {
    QTimer::singleShot(0, form.get(), [&] {
      for (QFileDialog* dialog : form->findChildren<QFileDialog*>()) {
        if (!dialog->isVisible()) continue;
        title = dialog->windowTitle();
        dialog->reject();
      }
    });
  };
  SetSize(5, 5);
  form->Button2->click();
  readTitle();
  form->SaveSheetItem->trigger();
  EXPECT_EQ(title, QString::fromUtf8("シートを画像で保存"));
  SetSize(7, 7);
  form->FastSearchItem->trigger();
  readTitle();
  form->SaveSheetItem->trigger();
  EXPECT_EQ(title, QString::fromUtf8("シートを画像で保存 (画像に入るのは全 111,712 本のうち先頭の 7,810 本)"));
}

TEST_F(WindowTest, TheViewMenuZoomsInStepsAndBackToFullSize) {
  SetSize(5, 5);
  form->Button2->click();
  form->ZoomOutItem->trigger();
  form->ZoomOutItem->trigger();
  EXPECT_EQ(form->ScrollBox1->Zoom(), 50);
  EXPECT_GT(form->ScrollBox1->Layout().PerRow(), 7);
  form->ActualSizeItem->trigger();
  EXPECT_EQ(form->ScrollBox1->Zoom(), 100);
  EXPECT_EQ(form->ScrollBox1->Layout().PerRow(), 7);
  form->ZoomInItem->trigger();
  EXPECT_EQ(form->ScrollBox1->Zoom(), 150);
  // The zoom stays through the next run.
  form->Button1->click();
  EXPECT_EQ(form->ScrollBox1->Zoom(), 150);
}

}  // namespace
}  // namespace zenkora

// ---- the status bar's progress, typed sizes, keys, files and settings

namespace zenkora {
namespace {

// Calls check every 20 ms while the window runs a command, until it says
// it is done or a bound that only a fault reaches.
class Watch {
 public:
  explicit Watch(std::function<bool()> check) : check_(std::move(check)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (done_) return;
      done_ = check_() || std::chrono::steady_clock::now() - start_ > std::chrono::seconds(60);
    });
    timer_.start(20);
  }

 private:
  std::function<bool()> check_;
  QTimer timer_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool done_ = false;
};

TEST_F(WindowTest, TheStatusBarShowsARunsPaceAndItsStopButtonDoesWhatEscDoes) {
  SetSize(7, 7);  // its total is counted before the run
  StatusBarProgress& progress = form->Progress();
  EXPECT_FALSE(progress.Shown());
  QString during;
  Watch watch([&] {
    const QString text = progress.Text();
    // Once a path has been found there is a rate, and a time left.
    if (!text.contains(QString::fromUtf8("残り")) || text.contains(QString::fromUtf8("残り —")))
      return false;
    during = text;
    EXPECT_TRUE(progress.Bar()->isVisible());
    progress.StopButton()->click();
    return true;
  });
  form->Button2->click();
  EXPECT_TRUE(during.startsWith(QString::fromUtf8("解 "))) << during.toStdString();
  for (const char* part : {" / 111,712 [", "本/秒", "経過 0:", "残り "})
    EXPECT_TRUE(during.contains(QString::fromUtf8(part))) << part << ": " << during.toStdString();
  EXPECT_LT(SolutionsShown(), k7x7Paths);
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("中止 · 解 ")));
  EXPECT_FALSE(progress.Shown());
}

TEST_F(WindowTest, AStoppedRunGivesUpItsTotalAtOnce) {
  // The total of a wide grid, counted beside the run, never comes unless
  // given up.
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  form->SetTotalSource([cancelled](int, int, CountWatch& watch) -> std::optional<PathCount> {
    while (!watch.cancel) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    *cancelled = true;
    return std::nullopt;
  });
  form->Totals().QuickCountSide = 0;
  SetSize(7, 7);
  QString during;
  QTimer::singleShot(0, form.get(), [&] {
    during = form->Progress().Text();
    PostEscape(form->SuEdit);
  });
  form->Button1->click();
  EXPECT_TRUE(during.contains(QString::fromUtf8("総数を計算中"))) << during.toStdString();
  const QString after = form->windowTitle();
  EXPECT_TRUE(after.contains(QString::fromUtf8("中止 · 解 "))) << after.toStdString();
  EXPECT_FALSE(after.contains(QString::fromUtf8("総数を計算中"))) << after.toStdString();
  EXPECT_TRUE(WaitFor([&] { return cancelled->load(); }, std::chrono::seconds(10)))
      << "the count went on after the run";
  EXPECT_FALSE(form->Totals().Counting());
}

TEST_F(WindowTest, ALongCountShowsItsCellsAndStopsOnTheStopButton) {
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  form->SetTotalSource([cancelled](int, int, CountWatch& watch) -> std::optional<PathCount> {
    watch.cells = 256;
    watch.cell = 64;
    while (!watch.cancel) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    *cancelled = true;
    return std::nullopt;
  });
  form->Totals().QuickCountSide = 0;
  SetSize(16, 16);
  const QString stored = form->windowTitle();
  QString during;
  Watch watch([&] {
    during = form->Progress().Text();
    if (!during.contains(QString::fromUtf8("セル 64 / 256"))) return false;
    form->Progress().StopButton()->click();
    return true;
  });
  form->CountItem->trigger();
  EXPECT_EQ(during.left(during.indexOf(QString::fromUtf8("経過"))),
            QString::fromUtf8("16 × 16 の経路を数えています · セル 64 / 256 [25%] "));
  EXPECT_EQ(form->windowTitle(), stored);
  EXPECT_TRUE(MessagesShown(form.get()).empty());
  EXPECT_TRUE(WaitFor([&] { return cancelled->load(); }, std::chrono::seconds(10)));
  EXPECT_FALSE(form->Progress().Shown());
}

TEST_F(WindowTest, RandomPathsShowTheirPreparationCellByCell) {
  // A 15 x 15 grid takes seconds to weigh before its first draw.
  SetSize(15, 15);
  QString during;
  Watch watch([&] {
    during = form->Progress().Text();
    if (!during.contains(QString::fromUtf8("準備中 · セル "))) return false;
    PostEscape(form->SuEdit);
    return true;
  });
  form->DrawSamples(1, 7);
  EXPECT_TRUE(during.contains(QString::fromUtf8("準備中 · セル "))) << during.toStdString();
  EXPECT_TRUE(during.contains(" [")) << "no bar: " << during.toStdString();
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("中止 · 抽選 0 本 · シード 7")))
      << form->windowTitle().toStdString();
}

// The file dialog that opens while keys is pressed with the focus on
// control: its title and the name it proposes, and whether its buttons
// speak Japanese; it is cancelled.
struct DialogSeen {
  QString title;
  QString name;
  bool japanese = false;
};
DialogSeen PressForFileDialog(QWidget* form, QWidget* control, QKeySequence keys) {
  // The window is made active again after the last dialog.
  form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form));
  control->setFocus();
  EXPECT_TRUE(control->hasFocus());
  DialogSeen seen;
  QTimer look;
  look.setSingleShot(true);
  QObject::connect(&look, &QTimer::timeout, [&] {
    for (QFileDialog* d : form->findChildren<QFileDialog*>()) {
      if (!d->isVisible()) continue;
      seen.title = d->windowTitle();
      const QStringList files = d->selectedFiles();
      seen.name = files.isEmpty() ? QString() : QFileInfo(files.first()).fileName();
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8("キャンセル")) seen.japanese = true;
      d->reject();
    }
  });
  look.start(0);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_NE(focus, nullptr);
  if (focus) QTest::keyClick(focus, Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
  return seen;
}

TEST_F(WindowTest, MenuKeysWorkWhereverTheFocusIsAndTheDialogsProposeANameInJapanese) {
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  SetSize(3, 4);
  form->Button1->click();
  // A size box's text field takes Ctrl+E for the end of its line; the
  // menu item comes first.
  for (QWidget* focus : {static_cast<QWidget*>(form->TateCB), static_cast<QWidget*>(form->SuEdit),
                         static_cast<QWidget*>(form->Button2)}) {
    SCOPED_TRACE(focus->metaObject()->className());
    const DialogSeen pdf = PressForFileDialog(form.get(), focus, QKeySequence("Ctrl+E"));
    EXPECT_EQ(pdf.title, QString::fromUtf8("PDF に書き出す"));
    EXPECT_EQ(pdf.name, "zenkora-3x4.pdf");
    EXPECT_TRUE(pdf.japanese);
    const DialogSeen png = PressForFileDialog(form.get(), focus, QKeySequence("Ctrl+S"));
    EXPECT_EQ(png.title, QString::fromUtf8("シートを画像で保存"));
    EXPECT_EQ(png.name, "zenkora-3x4.png");
  }
  // Keys of no menu item are the text box's own: Ctrl+A selects its text.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->TateCB->setFocus();
  form->TateCB->lineEdit()->deselect();
  QTest::keyClick(form->TateCB, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(form->TateCB->lineEdit()->selectedText(), "3");
}

TEST_F(WindowTest, FilesAreProposedByGridAndSeedInTheFolderLastSavedToAndNamedWhenSaved) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SetSize(5, 5);
  form->DrawSamples(5, 20261215);
  EXPECT_EQ(form->ProposedPath("png"), QDir::home().filePath("zenkora-5x5-seed20261215.png"));
  const std::string png = (dir.path() + "/sheet.png").toStdString();
  form->SaveSheetPng(png);
  const QString notice = form->Status().Message();
  EXPECT_TRUE(notice.contains(QString::fromStdString(png))) << notice.toStdString();
  EXPECT_EQ(form->ProposedPath("pdf"), dir.path() + "/zenkora-5x5-seed20261215.pdf");

  // The seed can be copied, for a later run or the runner.
  ASSERT_TRUE(form->CopySeedItem->isEnabled());
  form->CopySeedItem->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "20261215");
  EXPECT_TRUE(form->Status().Message().contains("20261215"));

  SetSize(4, 6);
  form->Button2->click();
  EXPECT_EQ(form->ProposedPath("pdf"), dir.path() + "/zenkora-4x6.pdf");
  EXPECT_FALSE(form->CopySeedItem->isEnabled());
}

TEST_F(WindowTest, TheWindowRemembersItsSizesPrintBoxPlaceFolderZoomAndPages) {
  QTemporaryDir dir;
  // A first launch keeps the stored layout and finds no settings.
  EXPECT_EQ(form->ClientArea()->size(), QSize(901, 532));
  EXPECT_EQ(form->ScrollBox1->Zoom(), 100);
  form->Button1->click();  // a sheet to save, into a folder to remember
  form->SaveSheetPng((dir.path() + "/sheet.png").toStdString());
  form->TateCB->setEditText(QString::fromUtf8("９"));
  form->YokoCB->SetSide(16);
  form->PrintCB->setChecked(true);
  form->resize(form->size() + QSize(120, 80));
  form->ScrollBox1->SetZoom(50);
  form->Printing().SetStyle(PageStyle::Numbered);
  const QSize size = form->size();
  form->close();
  QApplication::processEvents();

  TForm1 again(*application);
  again.show();
  QApplication::processEvents();
  EXPECT_EQ(again.TateCB->Side(), 9);
  EXPECT_EQ(again.YokoCB->Side(), 16);
  EXPECT_EQ(again.YokoCB->currentIndex(), 14) << "the empty last item";
  EXPECT_TRUE(again.PrintCB->isChecked());
  EXPECT_EQ(again.size(), size);
  EXPECT_EQ(again.ScrollBox1->Zoom(), 50);
  EXPECT_EQ(again.Printing().Style(), PageStyle::Numbered);
  EXPECT_TRUE(again.ProposedPath("png").startsWith(dir.path() + "/"));
  // A side of 1 has no item: it comes back typed.
  again.TateCB->SetSide(1);
  again.close();
  TForm1 third(*application);
  EXPECT_EQ(third.TateCB->currentText(), "1");
  EXPECT_TRUE(errors.empty());
}

// ---- printing: the print dialog's work, its preview, the export

// The pages of a PDF as Qt's writer writes it: one /Page object each.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int>(
      QString::fromLatin1(file.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// A CUPS printer for the print dialog's path that records what it prints
// and says it handed the job over as Fake-42.
class RecordingSystemPrinter : public SystemPrinter {
 public:
  explicit RecordingSystemPrinter(fakes::CallLog& log) : printer_(log) {}
  void SetTitle(const std::string& title) override { printer_.SetTitle(title); }
  int LogPixelsX() override { return printer_.LogPixelsX(); }
  void BeginDoc() override { printer_.BeginDoc(); }
  void NewPage() override { printer_.NewPage(); }
  void EndDoc() override {
    printer_.EndDoc();
    sent_ = SentJob{"Fake", 42};
  }
  TCanvas& Canvas() override { return printer_.Canvas(); }
  int PageWidth() override { return printer_.PageWidth(); }
  int PageHeight() override { return printer_.PageHeight(); }
  std::optional<SentJob> LastJob() const override { return sent_; }

 private:
  fakes::FakePrinter printer_;
  std::optional<SentJob> sent_;
};

int CallsStarting(const fakes::CallLog& log, const std::string& prefix) {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& call) {
    return call.rfind(prefix, 0) == 0;
  }));
}

TEST_F(WindowTest, ThePrintDialogsChoicesReachThePrinterAndTheStatusBarNamesTheJob) {
  SetSize(4, 6);
  form->FastSearchItem->trigger();  // 256 paths: 4 pages of 78 at 600 dpi on A4
  fakes::CallLog log;
  std::optional<PrintDestination> told;
  form->Printing().SetSystemPrinter([&](const PrintDestination& d) {
    told = d;
    return std::make_unique<RecordingSystemPrinter>(log);
  });
  QPrinter printer(QPrinter::HighResolution);
  printer.setCopyCount(2);
  printer.setCollateCopies(false);
  printer.setPrintRange(QPrinter::PageRange);
  QPageRanges pages;
  pages.addRange(2, 3);
  printer.setPageRanges(pages);
  form->Printing().PrintOn(printer);
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(told.has_value());
  EXPECT_EQ(told->Printer, printer.printerName().toStdString());
  EXPECT_EQ(told->Copies, 2);
  EXPECT_FALSE(told->Collate);
  EXPECT_EQ(told->Dpi, printer.resolution());
  ASSERT_TRUE(told->Layout.has_value());
  EXPECT_TRUE(told->Layout->isEquivalentTo(printer.pageLayout()));
  // Pages 2 and 3, whole, as one document: tiles 79 to 234.
  EXPECT_EQ(CallsStarting(log, "print Title Vuduz Printing"), 1);
  EXPECT_EQ(CallsStarting(log, "print NewPage"), 1);
  EXPECT_EQ(CallsStarting(log, "print MoveTo"), 156);
  EXPECT_EQ(log.back(), "print EndDoc");
  EXPECT_EQ(form->Status().Message(),
            QString::fromUtf8("Fake に 2 ページ × 2 部を送りました (ジョブ Fake-42)"));
}

TEST_F(WindowTest, ThePreviewShowsAsManyPagesAsTheExportWritesForEitherStyle) {
  // 6 x 5: 378 paths, 63 tiles an A4 page as the print job has them, 56
  // numbered.
  SetSize(6, 5);
  form->FastSearchItem->trigger();
  ASSERT_EQ(form->LastPaths().Kept(), 378u);
  QPrinter& setup = form->Printing().Setup();
  setup.setOutputFormat(QPrinter::PdfFormat);
  setup.setResolution(kDefaultPdfDpi);
  setup.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  QTemporaryDir dir;
  for (const auto& [style, pages] : {std::pair{PageStyle::Described, 6}, std::pair{PageStyle::Numbered, 7}}) {
    SCOPED_TRACE(pages);
    form->Printing().SetStyle(style);
    const QString pdf = dir.path() + QStringLiteral("/%1.pdf").arg(pages);
    form->ExportPdf(pdf.toStdString());
    EXPECT_EQ(PdfPages(pdf), pages);
    int previewed = -1;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
        if (!preview || !preview->isVisible()) continue;
        const auto* view = preview->findChild<QPrintPreviewWidget*>();
        if (!view || view->pageCount() == 0) continue;
        previewed = view->pageCount();
        preview->reject();
      }
    });
    look.start(20);
    form->PreviewItem->trigger();
    EXPECT_EQ(previewed, pages);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WindowTest, APrintOfMoreThanTenThousandPagesAsksFirstAndPrintsTheRangeChosen) {
  // Paper that holds one tile a page: 6 x 6's 10,180 paths take as many
  // pages, 5 x 5's 104 as many.
  QTemporaryDir dir;
  const QString pdf = dir.path() + "/printed.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setResolution(300);
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(35, 35), QPageSize::Millimeter),
                                    QPageLayout::Portrait, QMarginsF()));
  QString question;
  std::function<void(LargePrintQuestion&)> answer;
  form->Printing().SetAsker([&](LargePrintQuestion& q) {
    for (const QLabel* label : q.findChildren<QLabel*>()) question += label->text() + "\n";
    answer(q);
  });

  SetSize(5, 5);
  form->FastSearchItem->trigger();
  form->Printing().PrintOn(printer);
  EXPECT_EQ(question, "") << "asked about 104 pages";
  EXPECT_EQ(PdfPages(pdf), 104);
  QFile::remove(pdf);

  SetSize(6, 6);
  form->FastSearchItem->trigger();
  answer = [](LargePrintQuestion& q) { q.reject(); };
  form->Printing().PrintOn(printer);
  EXPECT_TRUE(question.contains(QString::fromUtf8("10,180 ページ"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QString::fromUtf8("PDF にするとおよそ"))) << question.toStdString();
  EXPECT_FALSE(QFile::exists(pdf)) << "printed after the question was cancelled";

  answer = [](LargePrintQuestion& q) {
    q.FromBox()->setValue(101);
    q.ToBox()->setValue(110);
    q.accept();
  };
  form->Printing().PrintOn(printer);
  EXPECT_EQ(PdfPages(pdf), 10);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WindowTest, TheExportAndTheSavedSheetShowTheirProgressAndStopOnTheStopButton) {
  SetSize(7, 7);
  form->FastSearchItem->trigger();  // 2,793 pages; a sheet of 250000 rows
  ASSERT_EQ(form->LastPaths().Kept(), static_cast<std::size_t>(k7x7Paths));
  QTemporaryDir dir;
  const struct {
    const char* what;
    const char* shown;
    std::function<void(const std::string&)> write;
  } cases[] = {
      {"export", "PDF に書き出し中 · ", [&](const std::string& p) { form->ExportPdf(p); }},
      {"sheet", "画像を保存中", [&](const std::string& p) { form->SaveSheetPng(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir.path() + "/" + c.what).toStdString();
    std::ofstream(path) << "what was there";
    QString seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      const QString now = form->Progress().Text();
      // Once the bar has moved: the share and the time left are shown.
      if (!form->Progress().Shown() || !now.contains(QString::fromUtf8(c.shown)) ||
          !now.contains(QString::fromUtf8("残り")) || form->Progress().Bar()->value() == 0)
        return;
      seen = now;
      form->Progress().StopButton()->click();
    });
    look.start(20);
    form->Dispatch([&] { c.write(path); });
    look.stop();
    EXPECT_FALSE(seen.isEmpty());
    if (std::string(c.what) == "export") {
      EXPECT_TRUE(seen.contains(QString::fromUtf8("/ 2,793 ページ"))) << seen.toStdString();
    }
    EXPECT_FALSE(form->Progress().Shown());
    EXPECT_TRUE(form->Status().Message().contains(QString::fromUtf8("中止")));
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "what was there");
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace zenkora
