// The printer object on Qt's PDF writer. Every document is drawn by
// QPainter on a QPdfWriter: the PDF variants write it to a file; the system
// variant writes it to a temporary file and hands that to the default CUPS
// queue itself, because Qt's printing neither notices a missing printer (it
// quietly turns into a PDF printer) nor checks whether CUPS accepted the
// job. Every write is checked, so a full disk fails the document instead of
// leaving (or sending) a truncated one.
#pragma once

#include <QPageLayout>

#include <memory>
#include <optional>
#include <string>

#include "output/Controls.h"
#include "platform/OutputFile.h"

class QIODevice;
class QPagedPaintDevice;

namespace zenkora {

// How long the system printer waits, in all, for the print server's answer
// to each request, and for each part of a job to be taken.
constexpr int kPrintServerAnswerSeconds = 10;
// How long it waits for a job it began and gave up on to be cancelled.
constexpr int kPrintServerCancelSeconds = 2;

// Documents are begun only while a QCoreApplication (or a subclass) exists.

// Where and how a job prints, as a print dialog chooses it; by default the
// default queue as it is set up.
struct PrintDestination {
  // The CUPS queue; empty: the default one, which CUPS takes from LPDEST,
  // else PRINTER, else the user's lpoptions, else the server's default.
  std::string Printer;
  int Copies = 1;
  bool Collate = true;
  // IPP's "sides" ("one-sided", "two-sided-long-edge", ...); empty: the
  // queue's.
  std::string Sides;
  // The paper, its orientation and the margins outside the printable area;
  // none: the queue's default paper and margins.
  std::optional<QPageLayout> Layout;
  // Pixels per inch the document is drawn at; 0: the queue's.
  int Dpi = 0;
};

// A job that the print server took: its queue and number (NAME-ID to
// `cancel` or `lpstat`).
struct SentJob {
  std::string Printer;
  int Id = 0;
};

class SystemPrinter : public TPrinter {
 public:
  // The job the last EndDoc handed over; none before one was.
  virtual std::optional<SentJob> LastJob() const = 0;
};

// A CUPS printer, the system's default unless destination names another,
// at the resolution and on the paper its queue reports (or destination
// chooses), tiles measured from the printable area's top-left corner.
// LogPixelsX (and BeginDoc, when not just after it) throw Exception when the
// print server cannot be reached, does not answer, has no default printer
// or no printer of the name; EndDoc throws when the server went away or
// refused the job, and cancels a job it began but could not hand over
// whole. Waiting on the server ends early once the cancel query says so
// (TPrinter::SetCancelQuery).
std::unique_ptr<SystemPrinter> MakeSystemPrinter(PrintDestination destination = {});

// A printer that writes each document to the PDF file at path, one page per
// printed page, at dpi pixels per inch on A4 without margins, or on the
// paper of layout. A document replaces what was at path only when EndDoc
// has written it whole.
// REQUIRES: dpi > 0.
std::unique_ptr<TPrinter> MakePdfPrinter(const std::string& path, int dpi,
                                         const std::optional<QPageLayout>& layout = {});

// The same, writing into device (kept open by the caller), as an estimate
// of a document's size needs.
// REQUIRES: dpi > 0.
std::unique_ptr<TPrinter> MakePdfPrinter(QIODevice& device, int dpi,
                                         const std::optional<QPageLayout>& layout = {});

// A printer that draws on device as it is set up (a print preview's
// printer): its resolution, its page, its own page breaks.
std::unique_ptr<TPrinter> MakeDevicePrinter(QPagedPaintDevice& device);

// The same, writing into file, which the caller commits after EndDoc (and
// must keep alive as long as the printer). A new document starts the file
// afresh.
// REQUIRES: dpi > 0.
std::unique_ptr<TPrinter> MakePdfPrinter(OutputFile& file, int dpi);

}  // namespace zenkora
