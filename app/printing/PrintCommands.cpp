#include "app/printing/PrintCommands.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "app/files/Beside.h"
#include "app/printing/LargePrintQuestion.h"
#include "app/status/StatusFields.h"
#include "app/printing/PrintSetup.h"
#include "platform/Grouped.h"
#include "platform/QtPrinter.h"
#include "search/Exception.h"

namespace zenkora {
namespace {

// How long the status bar says what became of a job.
constexpr int kNoticeMilliseconds = 10000;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The two kinds of page, as every dialog offers them.
const char* const kStyleNames[] = {
    "タイルだけ (印刷する のときと同じページ)",
    "番号付き (タイルの下に経路の番号、ページごとに見出し)",
};
PageStyle StyleAt(int index) { return index == 1 ? PageStyle::Numbered : PageStyle::Described; }
int IndexOf(PageStyle style) { return style == PageStyle::Numbered ? 1 : 0; }

// The print dialog's tab of the choice.
class PageStyleTab : public QWidget {
 public:
  explicit PageStyleTab(PageStyle style) {
    setWindowTitle(Text("ページ"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text("印刷するページ:"), this));
    for (int i = 0; i < 2; ++i) {
      auto* button = new QRadioButton(Text(kStyleNames[i]), this);
      group_.addButton(button, i);
      layout->addWidget(button);
    }
    layout->addStretch();
    group_.button(IndexOf(style))->setChecked(true);
  }
  PageStyle Style() const { return StyleAt(group_.checkedId()); }

 private:
  QButtonGroup group_;
};

// A PDF of the first pages of paths in memory, as large as a page of the
// print comes to on average.
double BytesPerPage(const PrintedPaths& paths, PageStyle style, const QPageLayout& layout,
                    int dpi, std::uint64_t pages) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const std::unique_ptr<TPrinter> pdf = MakePdfPrinter(buffer, dpi, layout);
  PrintOptions options;
  options.Style = style;
  const std::uint64_t sample = std::min<std::uint64_t>(pages, 3);
  options.Pages = {{1, sample}};
  PrintPages(paths, *pdf, options);
  return static_cast<double>(buffer.size()) / static_cast<double>(std::max<std::uint64_t>(sample, 1));
}

}  // namespace

QStringList PageStyleFilters() {
  return {Text("PDF · タイルだけ (*.pdf)"), Text("PDF · 番号付き (*.pdf)")};
}

PrintCommands::PrintCommands(Window window, const PathStore& paths)
    : window_(std::move(window)), paths_(paths) {}

PrintCommands::~PrintCommands() = default;

QPrinter& PrintCommands::Setup() {
  if (!setup_) {
    setup_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setup_->setDocName(QString::fromLatin1(PrintJobTitle));
  }
  return *setup_;
}

std::optional<PrintedPaths> PrintCommands::Choose(bool printing, const QPageLayout& layout,
                                                  int dpi, PageRanges& pages) {
  if (!paths_.HoldsRun()) throw Exception("There is no run whose tiles could be printed.");
  if (paths_.Kept() < paths_.Added())
    throw Exception("The last run found %1 paths, more than can be kept for printing (%2).",
                    paths_.Added(), paths_.Kept());
  const std::uint64_t last = paths_.Kept();
  PrintedPaths all{paths_, 1, 1, last, paths_.Added()};
  const PagePlan plan =
      PlanFor(style_, paths_.Rows(), paths_.Columns(), AreaOf(layout, dpi), last);
  const std::uint64_t selected = PagesSelected(pages, plan.Pages(last));
  if (selected <= kAskAbovePages) return all;
  LargePrintQuestion question(window_.Parent, printing, 1, last, selected,
                              BytesPerPage(all, style_, layout, dpi, selected),
                              [&plan](std::uint64_t n) { return plan.Pages(n); });
  if (ask_)
    ask_(question);
  else
    question.exec();
  const auto chosen = question.Chosen();
  if (!chosen) return std::nullopt;
  if (*chosen != std::make_pair(std::uint64_t{1}, last)) pages.clear();
  all.First = chosen->first;
  all.Last = chosen->second;
  return all;
}

PrintOutcome PrintCommands::Run(const QString& what, const std::string& doing, TPrinter& printer,
                                const PrintedPaths& paths, const PageRanges& pages) {
  PrintOutcome outcome;
  RunLock lock = window_.Lock();
  BesideProgress progress(*window_.Progress, what, Text("ページ"));
  RunBeside(
      lock, doing,
      [&](const std::atomic<bool>& stop) {
        printer.SetCancelQuery([&stop] { return stop.load(); });
        PrintOptions options;
        options.Style = style_;
        options.Pages = pages;
        options.Stopped = [&stop] { return stop.load(std::memory_order_relaxed); };
        options.PageDone = [&progress](std::uint64_t done, std::uint64_t of) {
          progress.Tell(done, of);
        };
        outcome = PrintPages(paths, printer, options);
      },
      [&progress] { progress.Show(); });
  return outcome;
}

void PrintCommands::Print() {
  QPrinter& printer = Setup();
  QPrintDialog dialog(&printer, window_.Parent);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  // The pages of the last run on the paper set up now.
  const std::uint64_t last = std::max<std::size_t>(paths_.Kept(), 1);
  const PagePlan plan = PlanFor(style_, paths_.Rows(), paths_.Columns(), AreaOf(printer), last);
  dialog.setMinMax(1, static_cast<int>(std::min<std::uint64_t>(plan.Pages(last), INT_MAX)));
  auto* tab = new PageStyleTab(style_);
  dialog.setOptionTabs({tab});
  if (dialog.exec() != QDialog::Accepted) return;
  style_ = tab->Style();
  PrintOn(printer);
}

void PrintCommands::PrintOn(QPrinter& printer) {
  PageRanges pages = PagesOf(printer);
  const std::optional<PrintedPaths> paths =
      Choose(true, printer.pageLayout(), printer.resolution(), pages);
  if (!paths) return;
  if (PrintsToFile(printer)) {
    const std::string path = printer.outputFileName().toStdString();
    const std::unique_ptr<TPrinter> pdf =
        MakePdfPrinter(path, printer.resolution(), printer.pageLayout());
    const PrintOutcome outcome =
        Run(Text("PDF に印刷中"), "printing the tiles to " + path, *pdf, *paths, pages);
    window_.Status->ShowMessage(
        outcome.Complete ? Text("PDF に %1 ページを印刷しました: %2")
                               .arg(Grouped(outcome.Pages), printer.outputFileName())
                         : Text("印刷を中止しました (ファイルは書かれていません)"),
        kNoticeMilliseconds);
    return;
  }
  const PrintDestination destination = DestinationOf(printer);
  const std::unique_ptr<SystemPrinter> system =
      makePrinter_ ? makePrinter_(destination) : MakeSystemPrinter(destination);
  const PrintOutcome outcome = Run(Text("印刷中"), "printing the tiles", *system, *paths, pages);
  if (!outcome.Complete) {
    window_.Status->ShowMessage(Text("印刷を中止しました (何も送っていません)"), kNoticeMilliseconds);
    return;
  }
  const std::optional<SentJob> job = system->LastJob();
  QString copies;
  if (destination.Copies > 1) copies = Text(" × %1 部").arg(destination.Copies);
  window_.Status->ShowMessage(Text("%1 に %2 ページ%3を送りました (ジョブ %1-%4)")
                                  .arg(QString::fromStdString(job ? job->Printer : destination.Printer),
                                       Grouped(outcome.Pages), copies)
                                  .arg(job ? job->Id : 0));
}

void PrintCommands::PaintPreview(QPrinter* printer) {
  const std::uint64_t last = paths_.Kept();
  PrintedPaths paths{paths_, 1, 1, last, paths_.Added()};
  if (previewed_) std::tie(paths.First, paths.Last) = *previewed_;
  const std::unique_ptr<TPrinter> preview = MakeDevicePrinter(*printer);
  PrintOptions options;
  options.Style = style_;
  PrintPages(paths, *preview, options);
}

void PrintCommands::Preview() {
  QPrinter& printer = Setup();
  PageRanges all;
  const std::optional<PrintedPaths> paths =
      Choose(true, printer.pageLayout(), printer.resolution(), all);
  if (!paths) return;
  previewed_ = std::make_pair(paths->First, paths->Last);
  QPrintPreviewDialog dialog(&printer, window_.Parent);
  // Room for Qt's tools and the choice beside them, as far as the screen has.
  QSize size(1000, 760);
  if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableSize());
  dialog.resize(size);
  std::optional<Exception> error;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [this, &dialog, &error](QPrinter* p) {
                     try {
                       PaintPreview(p);
                     } catch (...) {
                       error = CurrentError("drawing the print preview");
                       QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
                     }
                   });
  // The choice of pages beside Qt's own tools; its print button goes to
  // 印刷…, whose job is printed and told as every other.
  bool print = false;
  if (auto* tools = dialog.findChild<QToolBar*>()) {
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : tools->actions()) {
      if (action->text() != printText) continue;
      QObject::disconnect(action, nullptr, &dialog, nullptr);
      QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &print] {
        print = true;
        dialog.accept();
      });
    }
    // First, where no narrow window folds it away.
    auto* styles = new QComboBox(tools);
    for (const char* name : kStyleNames) styles->addItem(Text(name));
    styles->setCurrentIndex(IndexOf(style_));
    styles->setAccessibleName(Text("印刷するページ"));
    QAction* first = tools->actions().value(0);
    tools->insertSeparator(first);
    tools->insertWidget(tools->actions().value(0), styles);
    QObject::connect(styles, &QComboBox::currentIndexChanged, &dialog, [this, &dialog](int i) {
      style_ = StyleAt(i);
      if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) view->updatePreview();
    });
  }
  // The lines are thinner than a screen's pixel at most zooms: smoothed,
  // they show as grey lines rather than dots.
  if (auto* view = dialog.findChild<QGraphicsView*>())
    view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  dialog.exec();
  previewed_.reset();
  if (error) throw *error;
  if (print) Print();
}

bool PrintCommands::ExportPdf(const std::string& path) {
  PageRanges all;
  const std::optional<PrintedPaths> paths = Choose(false, ExportLayout(), kDefaultPdfDpi, all);
  if (!paths) return false;
  const std::unique_ptr<TPrinter> pdf = MakePdfPrinter(path, kDefaultPdfDpi);
  return Run(Text("PDF に書き出し中"), "writing the tiles to " + path, *pdf, *paths, all).Complete;
}

}  // namespace zenkora
