// The window's printing of its last run's tiles, beside the print box's own
// (which prints as a run goes, on the default printer, as it always has):
// Qt's print dialog (printer, copies, page range, paper, and which pages:
// the print job's or numbered ones) and its preview, and the PDF export.
// Each is printed beside the window, its progress in the status bar, and
// asked about first when it would make more than kAskAbovePages pages.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "output/PrintPages.h"
#include "platform/QtPrinter.h"
#include "platform/widgets/RunLock.h"

class QPageLayout;
class QPrinter;
class QWidget;

namespace zenkora {

class LargePrintQuestion;
class StatusBarProgress;
class StatusFields;

class PrintCommands {
 public:
  // What the commands use of the window: its widget for the dialogs, its
  // lock for the length of a print, the status bar's progress and notices.
  struct Window {
    QWidget* Parent = nullptr;
    std::function<RunLock()> Lock;
    StatusBarProgress* Progress = nullptr;
    StatusFields* Status = nullptr;
  };
  // paths are the last run's, kept as long as the commands.
  PrintCommands(Window window, const PathStore& paths);
  ~PrintCommands();
  PrintCommands(const PrintCommands&) = delete;
  PrintCommands& operator=(const PrintCommands&) = delete;

  // Which pages the print dialog, the preview and the export make; the
  // window keeps it in its settings.
  PageStyle Style() const { return style_; }
  void SetStyle(PageStyle style) { style_ = style; }

  // ファイル → 印刷…: the print dialog, then the pages chosen there.
  void Print();
  // ファイル → 印刷プレビュー…: the preview of the pages 印刷… prints; its
  // print button goes to 印刷….
  void Preview();
  // PDF に書き出す…, once its file dialog has named path: the pages of the
  // chosen style, A4 without margins at kDefaultPdfDpi. False when it was
  // stopped or not begun (the question cancelled): nothing was written.
  bool ExportPdf(const std::string& path);

  // 印刷…'s work once its dialog is accepted: printer's pages printed as
  // it was set up there.
  void PrintOn(QPrinter& printer);
  // Draws the pages 印刷… would print on printer, for a preview (its
  // paintRequested).
  void PaintPreview(QPrinter* printer);
  // The print setup the dialog and the preview share: the printer, paper
  // and copies chosen last.
  QPrinter& Setup();

  // The question before a large print, answered by a person unless a test
  // answers it here: the dialog, set up, to exec or to answer.
  void SetAsker(std::function<void(LargePrintQuestion&)> ask) { ask_ = std::move(ask); }
  // Where 印刷… prints: the CUPS queue the dialog chose, unless a test
  // puts a printer of its own in its place.
  using SystemPrinterMaker = std::function<std::unique_ptr<SystemPrinter>(const PrintDestination&)>;
  void SetSystemPrinter(SystemPrinterMaker make) { makePrinter_ = std::move(make); }

 private:
  // The paths to print on pages laid out for layout at dpi, pages of them
  // chosen: all, or the range chosen in the question when there are more
  // than kAskAbovePages pages (pages then cleared); nothing once cancelled.
  std::optional<PrintedPaths> Choose(bool printing, const QPageLayout& layout, int dpi,
                                     PageRanges& pages);
  // Prints paths on printer beside the window, its progress shown as what.
  PrintOutcome Run(const QString& what, const std::string& doing, TPrinter& printer,
                   const PrintedPaths& paths, const PageRanges& pages);

  Window window_;
  const PathStore& paths_;
  PageStyle style_ = PageStyle::Described;
  std::unique_ptr<QPrinter> setup_;
  // The paths the open preview shows.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> previewed_;
  std::function<void(LargePrintQuestion&)> ask_;
  SystemPrinterMaker makePrinter_;
};

// The export's file types, one a style, in PageStyle's order.
QStringList PageStyleFilters();

}  // namespace zenkora
