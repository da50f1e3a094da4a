#include "platform/QtPrinter.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QDir>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QTemporaryFile>

#include "search/Exception.h"

namespace zenkora {
namespace {

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Draws on the open page through the document's painter. Pen and brush are
// kept here so they hold across pages and documents, as on a GDI canvas.
class PainterCanvas : public TCanvas {
 public:
  void Attach(QPainter* painter) {
    painter_ = painter;
    if (painter_) Apply();
  }
  void SetBrushColor(TColor color) override { brush_ = color; Apply(); }
  void SetPenColor(TColor color) override { pen_ = color; Apply(); }
  void SetPenWidth(int width) override { width_ = width; Apply(); }
  void FillRect(const TRect& r) override {
    Open().fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), ToQColor(brush_));
  }
  void MoveTo(int x, int y) override { at_ = QPoint(x, y); }
  void LineTo(int x, int y) override {
    const QPoint to(x, y);
    Open().drawLine(at_, to);
    at_ = to;
  }

 private:
  QPainter& Open() {
    if (!painter_) throw Exception("The printer has no document open to draw on.");
    return *painter_;
  }
  void Apply() {
    if (!painter_) return;
    // A wide GDI pen has round ends and joins.
    painter_->setPen(QPen(ToQColor(pen_), width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_->setBrush(ToQColor(brush_));
  }
  QPainter* painter_ = nullptr;
  TColor brush_ = clWhite;
  TColor pen_ = clBlack;
  int width_ = 1;
  QPoint at_;
};

// What a document is drawn for: its resolution and page, and where the
// finished PDF goes.
struct Target {
  int dpi = 0;
  QPageSize page = QPageSize(QPageSize::A4);
  QMarginsF margins;        // millimetres outside the printable area
  std::string queue;        // empty: the PDF file is the result
};

class QtPrinter : public TPrinter {
 public:
  // An empty path prints on the system's default CUPS queue.
  QtPrinter(std::string pdfPath, int dpi) : pdfPath_(std::move(pdfPath)), dpi_(dpi) {}
  ~QtPrinter() override { Abandon(); }

  void SetTitle(const std::string& title) override { title_ = title; }
  int LogPixelsX() override { return Find().dpi; }

  void BeginDoc() override {
    // A run that failed mid-job left its document open: it is dropped, never
    // sent, so the new one starts clean.
    Abandon();
    // QPrinter aborts the program without one.
    if (!QCoreApplication::instance())
      throw Exception("Printing needs the application object, and none exists yet.");
    target_ = Find();
    QString file = QString::fromStdString(pdfPath_);
    if (!target_.queue.empty()) {
      spool_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/zenkora-XXXXXX.pdf");
      if (!spool_->open())
        throw Exception("Cannot create a temporary file for the print job: " +
                        spool_->errorString().toStdString());
      file = spool_->fileName();
    }
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(file);
    printer_->setResolution(target_.dpi);
    printer_->setDocName(QString::fromStdString(title_));
    printer_->setCreator("Zenkora");
    printer_->setPageLayout(
        QPageLayout(target_.page, QPageLayout::Portrait, target_.margins, QPageLayout::Millimeter));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
      Abandon();
      throw Exception("Cannot start the document \"" + title_ + "\" in " + file.toStdString() + ".");
    }
    canvas_.Attach(painter_.get());
  }

  void NewPage() override {
    if (!painter_) throw Exception("The printer has no document open.");
    if (!printer_->newPage()) throw Exception("The printer could not start a new page.");
  }

  void EndDoc() override {
    if (!painter_) throw Exception("The printer has no document open.");
    canvas_.Attach(nullptr);
    const bool written = painter_->end();
    painter_.reset();
    printer_.reset();
    if (!written) {
      Abandon();
      throw Exception("The document \"" + title_ + "\" could not be written.");
    }
    if (!target_.queue.empty()) Submit();
  }

  TCanvas& Canvas() override { return canvas_; }

 private:
  // The PDF file, or the default queue as CUPS describes it now.
  Target Find() const {
    if (pdfPath_.empty()) return FindDefaultQueue();
    Target t;
    t.dpi = dpi_;
    return t;
  }

  static Target FindDefaultQueue() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
      throw Exception(std::string("No printer is available: CUPS has no default printer (") +
                      cupsLastErrorString() + ").");
    Target t;
    t.queue = dest->name;
    t.dpi = 300;  // when the queue reports no resolution
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
      if (ipp_attribute_t* res =
              cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
        int yres = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int xres = ippGetResolution(res, 0, &yres, &units);
        const int dpi = units == IPP_RES_PER_CM ? (xres * 254 + 50) / 100 : xres;
        if (dpi > 0) t.dpi = dpi;
      }
      cups_size_t size;
      if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) && size.width > 0 &&
          size.length > 0) {
        // CUPS gives hundredths of a millimetre.
        t.page = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                           QString(), QPageSize::FuzzyMatch);
        t.margins = QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0,
                              size.bottom / 100.0);
      }
      cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return t;
  }

  // Hands the finished file to CUPS and checks that a job came back.
  void Submit() {
    const std::string file = spool_->fileName().toStdString();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, target_.queue.c_str(), nullptr);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, target_.queue.c_str(), file.c_str(),
                                   title_.c_str(), dest ? dest->num_options : 0,
                                   dest ? dest->options : nullptr);
    const std::string why = cupsLastErrorString();
    if (dest) cupsFreeDests(1, dest);
    spool_.reset();
    if (job <= 0)
      throw Exception("The printer \"" + target_.queue + "\" refused the print job \"" + title_ +
                      "\": " + why);
  }

  // Drops an open document without sending it.
  void Abandon() {
    canvas_.Attach(nullptr);
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    printer_.reset();
    spool_.reset();
  }

  const std::string pdfPath_;
  const int dpi_;
  std::string title_;
  Target target_;
  std::unique_ptr<QTemporaryFile> spool_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  PainterCanvas canvas_;
};

}  // namespace

std::unique_ptr<TPrinter> MakeSystemPrinter() { return std::make_unique<QtPrinter>("", 0); }

std::unique_ptr<TPrinter> MakePdfPrinter(const std::string& path, int dpi) {
  return std::make_unique<QtPrinter>(path, dpi);
}

}  // namespace zenkora
