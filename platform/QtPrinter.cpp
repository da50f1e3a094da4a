#include "platform/QtPrinter.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QDir>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryFile>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>

#include "platform/QtColor.h"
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
};

// The print system's library, loaded when a print job first needs it
// rather than when the program starts: with the libraries it needs in turn
// (TLS, Kerberos, Avahi) it took a quarter of the runner's start, and most
// runs print nothing.
struct CupsApi {
  decltype(&::cupsAddOption) cupsAddOption;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::cupsFindDestDefault) cupsFindDestDefault;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsFreeOptions) cupsFreeOptions;
  decltype(&::cupsGetDestMediaByName) cupsGetDestMediaByName;
  decltype(&::cupsGetDestMediaDefault) cupsGetDestMediaDefault;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsLastError) cupsLastError;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::cupsPrintFile2) cupsPrintFile2;
  decltype(&::cupsServer) cupsServer;
  decltype(&::httpClose) httpClose;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpError) httpError;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::ippGetResolution) ippGetResolution;
  decltype(&::ippGetString) ippGetString;
  decltype(&::ippPort) ippPort;
};

// Where dlsym found name, or an Exception.
template <class Function>
void Load(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function)
    throw Exception(std::string("The print system's library lacks ") + name + ".");
}

// The CUPS library's functions, loaded on the first call; throws Exception
// when it cannot be, and tries again on the next call.
const CupsApi& Cups() {
  static const CupsApi cups = [] {
    // The library's name on Debian 12 (package libcups2).
    void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
      throw Exception(std::string("The print system's library cannot be loaded: ") + dlerror());
    CupsApi api;
    Load(handle, "cupsAddOption", api.cupsAddOption);
    Load(handle, "cupsCopyDestInfo", api.cupsCopyDestInfo);
    Load(handle, "cupsEncryption", api.cupsEncryption);
    Load(handle, "cupsFindDestDefault", api.cupsFindDestDefault);
    Load(handle, "cupsFreeDestInfo", api.cupsFreeDestInfo);
    Load(handle, "cupsFreeDests", api.cupsFreeDests);
    Load(handle, "cupsFreeOptions", api.cupsFreeOptions);
    Load(handle, "cupsGetDestMediaByName", api.cupsGetDestMediaByName);
    Load(handle, "cupsGetDestMediaDefault", api.cupsGetDestMediaDefault);
    Load(handle, "cupsGetNamedDest", api.cupsGetNamedDest);
    Load(handle, "cupsLastError", api.cupsLastError);
    Load(handle, "cupsLastErrorString", api.cupsLastErrorString);
    Load(handle, "cupsPrintFile2", api.cupsPrintFile2);
    Load(handle, "cupsServer", api.cupsServer);
    Load(handle, "httpClose", api.httpClose);
    Load(handle, "httpConnect2", api.httpConnect2);
    Load(handle, "httpError", api.httpError);
    Load(handle, "httpSetTimeout", api.httpSetTimeout);
    Load(handle, "ippGetResolution", api.ippGetResolution);
    Load(handle, "ippGetString", api.ippGetString);
    Load(handle, "ippPort", api.ippPort);
    return api;
  }();
  return cups;
}

std::string ServerName() {
  const char* server = Cups().cupsServer();
  std::string name = std::string("CUPS at ") + (server ? server : "?");
  if (server && server[0] != '/') name += ":" + std::to_string(Cups().ippPort());
  return name;
}

// CUPS says "Host is down" for every failed connection; a missing local
// socket is said more plainly.
std::string WhyNoConnection() {
  const char* server = Cups().cupsServer();
  struct stat st;
  if (server && server[0] == '/' && ::stat(server, &st) != 0) return std::strerror(errno);
  return Cups().cupsLastErrorString();
}

// One connection to the print server on which every wait is bounded, in all,
// by kPrintServerAnswerSeconds and ends early once cancel says so. Without
// this, a server that accepts and never answers holds a request for a
// minute, and the program with it.
class CupsSession {
 public:
  // wentAway: the server answered before, so a failure to reach it now
  // means it went away.
  CupsSession(const std::function<bool()>& cancel, bool wentAway)
      : cancel_(cancel),
        wentAway_(wentAway),
        deadline_(Clock::now() + std::chrono::seconds(kPrintServerAnswerSeconds)) {
    // A run stopped before its job is sent still sends what it printed:
    // only a stop asked for during the wait gives up on the server.
    if (cancel_ && cancel_()) cancel_ = nullptr;
    int stop = 0;
    const CupsApi& cups = Cups();
    http_ = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                              cups.cupsEncryption(), 1, kPrintServerAnswerSeconds * 1000, &stop);
    if (!http_) {
      const std::string why = WhyNoConnection();
      throw Exception(wentAway_ ? "The print server went away (" + ServerName() + ": " + why + ")."
                                : "No print server can be reached (" + ServerName() + ": " +
                                      why + ").");
    }
    cups.httpSetTimeout(http_, 0.1, OnWait, this);
  }
  ~CupsSession() { Cups().httpClose(http_); }
  CupsSession(const CupsSession&) = delete;
  CupsSession& operator=(const CupsSession&) = delete;

  http_t* Http() const { return http_; }
  bool GaveUp() const { return cancelled_ || timedOut_; }

  // The failure of the request just made, in words; otherwise is the
  // message when the server answered with an error of its own.
  [[noreturn]] void Fail(const std::string& otherwise) const {
    if (cancelled_)
      throw Exception("Printing was stopped while waiting for the print server; nothing was sent.");
    if (timedOut_)
      throw Exception("The print server did not answer within " +
                      std::to_string(kPrintServerAnswerSeconds) + " seconds (" + ServerName() +
                      ").");
    const ipp_status_t status = Cups().cupsLastError();
    if (Cups().httpError(http_) != 0 || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
      throw Exception("The print server went away (" + ServerName() + ": " +
                      Cups().cupsLastErrorString() + ").");
    throw Exception(otherwise + Cups().cupsLastErrorString());
  }

 private:
  using Clock = std::chrono::steady_clock;

  // Called by CUPS every 0.1 s that a request waits; 0 gives up.
  static int OnWait(http_t*, void* data) {
    auto* self = static_cast<CupsSession*>(data);
    if (self->cancel_ && self->cancel_()) {
      self->cancelled_ = true;
      return 0;
    }
    if (Clock::now() >= self->deadline_) {
      self->timedOut_ = true;
      return 0;
    }
    return 1;
  }

  std::function<bool()> cancel_;
  bool wentAway_;
  Clock::time_point deadline_;
  http_t* http_ = nullptr;
  bool cancelled_ = false;
  bool timedOut_ = false;
};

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
  int LogPixelsX() override { return Find().dpi; }
  void SetCancelQuery(std::function<bool()> query) override { cancel_ = std::move(query); }

  void BeginDoc() override {
    // A run that failed mid-job left its document open: it is dropped, never
    // sent, so the new one starts clean.
    Abandon();
    if (!QCoreApplication::instance())
      throw Exception("Printing needs the application object, and none exists yet.");
    target_ = Find();
    QIODevice* device = nullptr;
    switch (kind_) {
      case Kind::System:
        spool_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/zenkora-XXXXXX.pdf");
        if (!spool_->open())
          throw Exception("Cannot create a temporary file for the print job: " +
                          spool_->errorString().toStdString());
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
    CupsSession cups(cancel_, false);
    cups_dest_t* dest = Cups().cupsGetNamedDest(cups.Http(), nullptr, nullptr);
    if (!dest) {
      if (!cups.GaveUp() && Cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        throw Exception(std::string("No printer is available: CUPS has no default printer (") +
                        Cups().cupsLastErrorString() + ").");
      cups.Fail("CUPS could not name its default printer: ");
    }
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> owned(
        dest, [](cups_dest_t* d) { Cups().cupsFreeDests(1, d); });
    Target t;
    t.queue = dest->name;
    t.dpi = 300;  // when the queue reports no resolution
    cups_dinfo_t* info = Cups().cupsCopyDestInfo(cups.Http(), dest);
    if (!info) {
      if (cups.GaveUp()) cups.Fail("");
      return t;
    }
    if (ipp_attribute_t* res =
            Cups().cupsFindDestDefault(cups.Http(), dest, info, "printer-resolution")) {
      int yres = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int xres = Cups().ippGetResolution(res, 0, &yres, &units);
      const int dpi = units == IPP_RES_PER_CM ? (xres * 254 + 50) / 100 : xres;
      if (dpi > 0) t.dpi = dpi;
    }
    // The queue's own default paper by name: cupsGetDestMediaDefault may
    // answer Letter for a queue set up for A4, and a job drawn for other
    // paper than the queue's gets scaled and shifted on the way.
    cups_size_t size;
    bool found = false;
    if (ipp_attribute_t* media = Cups().cupsFindDestDefault(cups.Http(), dest, info, "media")) {
      if (const char* name = Cups().ippGetString(media, 0, nullptr))
        found = Cups().cupsGetDestMediaByName(cups.Http(), dest, info, name,
                                              CUPS_MEDIA_FLAGS_DEFAULT, &size);
    }
    if (!found) found = Cups().cupsGetDestMediaDefault(cups.Http(), dest, info, 0, &size);
    if (found && size.width > 0 && size.length > 0) {
      // CUPS gives hundredths of a millimetre.
      t.page = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                         QString(), QPageSize::FuzzyMatch);
      t.margins = QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0,
                            size.bottom / 100.0);
      t.media = size.media;
    }
    Cups().cupsFreeDestInfo(info);
    return t;
  }

  // Hands the finished file to CUPS and checks that a job came back.
  void Submit() {
    const std::string file = spool_->fileName().toStdString();
    spool_->close();
    CupsSession cups(cancel_, true);
    cups_dest_t* dest = Cups().cupsGetNamedDest(cups.Http(), target_.queue.c_str(), nullptr);
    if (!dest) cups.Fail("CUPS no longer knows the printer \"" + target_.queue + "\": ");
    cups_option_t* options = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i)
      count = Cups().cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    Cups().cupsFreeDests(1, dest);
    // The page is drawn for the queue's paper, to be printed as drawn.
    if (!target_.media.empty())
      count = Cups().cupsAddOption("media", target_.media.c_str(), count, &options);
    count = Cups().cupsAddOption("print-scaling", "none", count, &options);
    const int job = Cups().cupsPrintFile2(cups.Http(), target_.queue.c_str(), file.c_str(),
                                          title_.c_str(), count, options);
    Cups().cupsFreeOptions(count, options);
    spool_.reset();
    if (job <= 0)
      cups.Fail("The printer \"" + target_.queue + "\" refused the print job \"" + title_ + "\": ");
  }

  // Drops an open document without sending it; a file being written is
  // left as it was.
  void Abandon() {
    canvas_.Attach(nullptr);
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    writer_.reset();
    spool_.reset();
    own_.reset();
  }

  const Kind kind_;
  const std::string path_;
  OutputFile* const file_;
  const int dpi_;
  std::string title_;
  std::function<bool()> cancel_;
  Target target_;
  std::unique_ptr<QTemporaryFile> spool_;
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
