// The printer object on Qt's PDF writer. Every document is drawn by
// QPainter on a QPdfWriter: the PDF variants write it to a file; the system
// variant writes it to a temporary file and hands that to the default CUPS
// queue itself, because Qt's printing neither notices a missing printer (it
// quietly turns into a PDF printer) nor checks whether CUPS accepted the
// job. Every write is checked, so a full disk fails the document instead of
// leaving (or sending) a truncated one.
#pragma once

#include <memory>
#include <string>

#include "output/Controls.h"
#include "platform/OutputFile.h"

namespace zenkora {

// How long the system printer waits, in all, for the print server's answer
// to each request, and for each part of a job to be taken.
constexpr int kPrintServerAnswerSeconds = 10;
// How long it waits for a job it began and gave up on to be cancelled.
constexpr int kPrintServerCancelSeconds = 2;

// Documents are begun only while a QCoreApplication (or a subclass) exists.

// The system's default CUPS printer, at the resolution and on the paper its
// queue reports, tiles measured from the printable area's top-left corner.
// LogPixelsX (and BeginDoc, when not just after it) throw Exception when the
// print server cannot be reached, does not answer, or has no default
// printer; EndDoc throws when the server went away or refused the job, and
// cancels a job it began but could not hand over whole. Waiting on the
// server ends early once the cancel query says so (TPrinter::SetCancelQuery).
std::unique_ptr<TPrinter> MakeSystemPrinter();

// A printer that writes each document to the PDF file at path, one page per
// printed page, at dpi pixels per inch on A4 without margins. A document
// replaces what was at path only when EndDoc has written it whole.
// REQUIRES: dpi > 0.
std::unique_ptr<TPrinter> MakePdfPrinter(const std::string& path, int dpi);

// The same, writing into file, which the caller commits after EndDoc (and
// must keep alive as long as the printer). A new document starts the file
// afresh.
// REQUIRES: dpi > 0.
std::unique_ptr<TPrinter> MakePdfPrinter(OutputFile& file, int dpi);

}  // namespace zenkora
