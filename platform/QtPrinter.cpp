#include "platform/QtPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/CupsLibrary.h"
#include "platform/CupsSession.h"
#include "platform/QtColor.h"
#include "platform/TemporaryFiles.h"
#include "search/Exception.h"

namespace zenkora {
namespace {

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
  std::string media;        // the queue's name for the paper, sent with the job
  std::vector<std::pair<std::string, std::string>> options;  // the queue's, for the job
};

// The default queue as the server describes it, asked on c.
Target AskDefaultQueue(CupsConnection& c) {
  const CupsLibrary& cups = c.Cups();
  c.BeginRequest();
  cups_dest_t* dest = cups.cupsGetNamedDest(c.Http(), nullptr, nullptr);
  if (!dest) {
    // CUPS words every failure of the lookup as a missing default; only an
    // answer from the server means there is none.
    if (c.Answered() && cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
      throw Exception("No printer is available: CUPS has no default printer (%1).",
                      cups.cupsLastErrorString());
    c.Fail("CUPS could not name its default printer: %1");
  }
  const auto freeDest = [&cups](cups_dest_t* d) { cups.cupsFreeDests(1, d); };
  const std::unique_ptr<cups_dest_t, decltype(freeDest)> owned(dest, freeDest);
  Target t;
  t.queue = dest->name;
  for (int i = 0; i < dest->num_options; ++i)
    t.options.emplace_back(dest->options[i].name, dest->options[i].value);
  t.dpi = 300;  // when the queue reports no resolution
  c.BeginRequest();
  cups_dinfo_t* info = cups.cupsCopyDestInfo(c.Http(), dest);
  if (!info) {
    // A queue that tells nothing of itself prints at the defaults; a server
    // that stopped answering is a failure.
    if (!c.Answered()) c.Fail("%1");
    return t;
  }
  const std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> ownedInfo(
      info, cups.cupsFreeDestInfo);
  if (ipp_attribute_t* res = cups.cupsFindDestDefault(c.Http(), dest, info, "printer-resolution")) {
    int yres = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int xres = cups.ippGetResolution(res, 0, &yres, &units);
    const int dpi = units == IPP_RES_PER_CM ? (xres * 254 + 50) / 100 : xres;
    if (dpi > 0) t.dpi = dpi;
  }
  // The queue's own default paper by name: cupsGetDestMediaDefault may
  // answer Letter for a queue set up for A4, and a job drawn for other
  // paper than the queue's gets scaled and shifted on the way.
  cups_size_t size;
  bool found = false;
  if (ipp_attribute_t* media = cups.cupsFindDestDefault(c.Http(), dest, info, "media")) {
    if (const char* name = cups.ippGetString(media, 0, nullptr))
      found = cups.cupsGetDestMediaByName(c.Http(), dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT,
                                          &size);
  }
  if (!found) found = cups.cupsGetDestMediaDefault(c.Http(), dest, info, 0, &size);
  if (found && size.width > 0 && size.length > 0) {
    // CUPS gives hundredths of a millimetre.
    t.page = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                       QString(), QPageSize::FuzzyMatch);
    t.margins = QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0,
                          size.bottom / 100.0);
    t.media = size.media;
  }
  return t;
}

// Hands the PDF at file to queue as one job and returns when the server has
// taken it whole; job is set as soon as the server has made the job, so
// that it can be cancelled when the handing over fails.
void HandOver(CupsConnection& c, const Target& target, const std::string& file,
              const std::string& title, std::atomic<int>& job) {
  const CupsLibrary& cups = c.Cups();
  struct Options {
    ~Options() { cups.cupsFreeOptions(count, list); }
    void Add(const std::string& name, const std::string& value) {
      count = cups.cupsAddOption(name.c_str(), value.c_str(), count, &list);
    }
    const CupsLibrary& cups;
    int count = 0;
    cups_option_t* list = nullptr;
  } options{cups};
  for (const auto& [name, value] : target.options) options.Add(name, value);
  // The page is drawn for the queue's paper, to be printed as drawn.
  if (!target.media.empty()) options.Add("media", target.media);
  options.Add("print-scaling", "none");
  const char* queue = target.queue.c_str();
  const auto failRefused = [&] {
    c.Fail("The printer \"%1\" refused the print job \"%2\": %3", target.queue, title);
  };

  c.BeginRequest();
  const int id = cups.cupsCreateJob(c.Http(), queue, title.c_str(), options.count, options.list);
  if (id <= 0) failRefused();
  job = id;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                           std::fclose);
  if (!in)
    throw Exception("Cannot read the print job's temporary file %1: %2", file,
                    std::strerror(errno));
  const std::string name = QFileInfo(QString::fromStdString(file)).fileName().toStdString();
  c.BeginRequest();
  http_status_t status =
      cups.cupsStartDocument(c.Http(), queue, id, name.c_str(), CUPS_FORMAT_AUTO, 1);
  char buffer[65536];
  std::size_t got;
  while (status == HTTP_STATUS_CONTINUE &&
         (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    status = cups.cupsWriteRequestData(c.Http(), buffer, got);
    c.BeginRequest();
  }
  if (status != HTTP_STATUS_CONTINUE) failRefused();
  if (std::ferror(in.get()))
    throw Exception("Cannot read the print job's temporary file %1.", file);
  if (cups.cupsFinishDocument(c.Http(), queue) > IPP_STATUS_OK_EVENTS_COMPLETE) failRefused();
}

// Cancels job on queue, as far as the server lets within a short wait;
// returns why not, or nothing.
std::string CancelJob(const std::string& queue, int job, const std::function<bool()>& cancel) {
  // Asked only so that a window goes on handling its messages: the
  // cancelling itself is not to be stopped.
  const auto keepHandling = [cancel] {
    if (cancel) cancel();
    return false;
  };
  CupsSession session(keepHandling, true, kPrintServerCancelSeconds);
  try {
    session.Run([queue, job](CupsConnection& c) {
      c.BeginRequest();
      if (c.Cups().cupsCancelJob2(c.Http(), queue.c_str(), job, 0) > IPP_STATUS_OK_EVENTS_COMPLETE)
        c.Fail("%1");
    });
  } catch (const Exception& e) {
    return e.what();
  }
  return {};
}

// Throws when a write to device failed, naming what was written.
void CheckWrites(QFileDevice& device, const std::string& what) {
  if (!device.flush() || device.error() != QFileDevice::NoError)
    throw Exception("Cannot write " + what + ": " + WriteErrorOf(device));
}

class QtPrinter : public TPrinter {
 public:
  enum class Kind { System, PdfPath, PdfFile };

  QtPrinter(Kind kind, std::string path, OutputFile* file, int dpi)
      : kind_(kind), path_(std::move(path)), file_(file), dpi_(dpi) {}
  ~QtPrinter() override { Abandon(); }

  void SetTitle(const std::string& title) override { title_ = title; }
  int LogPixelsX() override {
    target_ = Find();
    found_ = true;
    return target_.dpi;
  }
  void SetCancelQuery(std::function<bool()> query) override { cancel_ = std::move(query); }

  void BeginDoc() override {
    // A run that failed mid-job left its document open: it is dropped, never
    // sent, so the new one starts clean.
    Abandon();
    if (!QCoreApplication::instance())
      throw Exception("Printing needs the application object, and none exists yet.");
    // The queue just asked for its resolution, so that the document is
    // drawn at the resolution the job was told, without asking twice.
    if (!found_) target_ = Find();
    found_ = false;
    QIODevice* device = nullptr;
    switch (kind_) {
      case Kind::System:
        spool_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/zenkora-XXXXXX.pdf");
        if (!spool_->open())
          throw Exception("Cannot create a temporary file for the print job: " +
                          spool_->errorString().toStdString());
        spoolName_.emplace(spool_->fileName().toStdString());
        device = spool_.get();
        break;
      case Kind::PdfPath:
        own_ = std::make_unique<OutputFile>(path_);
        device = &own_->Device();
        break;
      case Kind::PdfFile:
        file_->Restart();
        device = &file_->Device();
        break;
    }
    writer_ = std::make_unique<QPdfWriter>(device);
    writer_->setResolution(target_.dpi);
    writer_->setTitle(QString::fromStdString(title_));
    writer_->setCreator("Zenkora");
    writer_->setPageLayout(
        QPageLayout(target_.page, QPageLayout::Portrait, target_.margins, QPageLayout::Millimeter));
    pageWidth_ = writer_->width();
    pageHeight_ = writer_->height();
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
      Abandon();
      throw Exception("Cannot start the document \"" + title_ + "\".");
    }
    canvas_.Attach(painter_.get());
  }

  void NewPage() override {
    if (!painter_) throw Exception("The printer has no document open.");
    CheckDocument();
    if (!writer_->newPage()) throw Exception("The printer could not start a new page.");
  }

  void EndDoc() override {
    if (!painter_) throw Exception("The printer has no document open.");
    canvas_.Attach(nullptr);
    const bool ended = painter_->end();
    painter_.reset();
    writer_.reset();
    if (!ended) {
      Abandon();
      throw Exception("The document \"" + title_ + "\" could not be finished.");
    }
    CheckDocument();
    switch (kind_) {
      case Kind::System:
        Submit();
        break;
      case Kind::PdfPath:
        own_->Commit();
        own_.reset();
        break;
      case Kind::PdfFile:
        break;
    }
  }

  TCanvas& Canvas() override { return canvas_; }
  int PageWidth() override { return pageWidth_; }
  int PageHeight() override { return pageHeight_; }

 private:
  // A document whose writes failed is dropped with the reason.
  void CheckDocument() {
    try {
      switch (kind_) {
        case Kind::System:
          CheckWrites(*spool_, "the print job's temporary file " + spool_->fileName().toStdString());
          break;
        case Kind::PdfPath:
          own_->Check();
          break;
        case Kind::PdfFile:
          file_->Check();
          break;
      }
    } catch (const Exception&) {
      Abandon();
      throw;
    }
  }

  // The PDF file, or the default queue as CUPS describes it now.
  Target Find() const {
    if (kind_ != Kind::System) {
      Target t;
      t.dpi = dpi_;
      return t;
    }
    return FindDefaultQueue();
  }

  Target FindDefaultQueue() const {
    const auto found = std::make_shared<Target>();
    CupsSession session(cancel_, false, kPrintServerAnswerSeconds);
    session.Run([found](CupsConnection& c) { *found = AskDefaultQueue(c); });
    return *found;
  }

  // Hands the finished file to CUPS and checks that the job was taken
  // whole. A job begun and not taken whole (refused, stopped, or the server
  // stopped answering) is cancelled, so that nothing half-sent prints.
  void Submit() {
    const std::string file = spool_->fileName().toStdString();
    spool_->close();
    const auto job = std::make_shared<std::atomic<int>>(0);
    CupsSession session(cancel_, true, kPrintServerAnswerSeconds);
    try {
      session.Run([target = target_, file, title = title_, job](CupsConnection& c) {
        HandOver(c, target, file, title, *job);
      });
    } catch (const Exception&) {
      DropSpool();
      if (*job <= 0) throw;
      const std::string why = CancelJob(target_.queue, *job, cancel_);
      if (session.Stopped() && !why.empty())
        throw Exception("Printing was stopped while waiting for the print server, but the job "
                        "it had begun (%1-%2) could not be cancelled: %3",
                        target_.queue, job->load(), why);
      throw;
    }
    DropSpool();
  }

  void DropSpool() noexcept {
    spoolName_.reset();
    spool_.reset();
  }

  // Drops an open document without sending it; a file being written is
  // left as it was, and a temporary file removed. Called from the
  // destructor too, often after memory ran out: ending the document still
  // writes out its last page, which takes memory, and a painter whose end
  // failed would try again in its destructor, where a failure ends the
  // program. Such a painter and its writer are let go unended instead.
  void Abandon() noexcept {
    canvas_.Attach(nullptr);
    if (painter_ && painter_->isActive()) {
      try {
        painter_->end();
      } catch (...) {
        (void)painter_.release();
        (void)writer_.release();
      }
    }
    painter_.reset();
    writer_.reset();
    DropSpool();
    own_.reset();
  }

  const Kind kind_;
  const std::string path_;
  OutputFile* const file_;
  const int dpi_;
  std::string title_;
  std::function<bool()> cancel_;
  Target target_;
  bool found_ = false;  // target_ found by LogPixelsX for the next document
  int pageWidth_ = 0;   // of the last document begun
  int pageHeight_ = 0;
  std::unique_ptr<QTemporaryFile> spool_;
  std::optional<TemporaryName> spoolName_;  // spool_'s, for RemoveTemporaryFiles
  std::unique_ptr<OutputFile> own_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  PainterCanvas canvas_;
};

}  // namespace

std::unique_ptr<TPrinter> MakeSystemPrinter() {
  return std::make_unique<QtPrinter>(QtPrinter::Kind::System, "", nullptr, 0);
}

std::unique_ptr<TPrinter> MakePdfPrinter(const std::string& path, int dpi) {
  return std::make_unique<QtPrinter>(QtPrinter::Kind::PdfPath, path, nullptr, dpi);
}

std::unique_ptr<TPrinter> MakePdfPrinter(OutputFile& file, int dpi) {
  return std::make_unique<QtPrinter>(QtPrinter::Kind::PdfFile, file.Target(), &file, dpi);
}

}  // namespace zenkora
