// The printer object on Qt's print support. Every document is drawn by
// QPainter on a QPrinter in PDF form: the PDF variant writes it to the
// given file; the system variant writes it to a temporary file and hands
// that to the default CUPS queue itself, because Qt neither notices a
// missing printer (it quietly turns into a PDF printer) nor checks whether
// CUPS accepted the job.
#pragma once

#include <memory>
#include <string>

#include "platform/Controls.h"

namespace zenkora {

// Documents are begun only while a QCoreApplication (or a subclass) exists.

// The system's default CUPS printer, at the resolution its queue reports.
// LogPixelsX and BeginDoc throw Exception when CUPS has no default printer;
// EndDoc throws when CUPS refuses the job.
std::unique_ptr<TPrinter> MakeSystemPrinter();

// A printer that writes each document to the PDF file at path, one page per
// printed page, at dpi pixels per inch.
// REQUIRES: dpi > 0.
std::unique_ptr<TPrinter> MakePdfPrinter(const std::string& path, int dpi);

}  // namespace zenkora
