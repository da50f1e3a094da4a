// What Qt's print dialog chose, in the words of the printer below the
// window: where the job goes and how (PrintDestination), which of its pages
// (PageRanges), and the printable area its pages are laid out on.
#pragma once

#include <QPageLayout>

#include "output/PrintPages.h"
#include "platform/QtPrinter.h"

class QPrinter;

namespace zenkora {

// The printable area of a page in printer pixels, and the pixels per inch.
struct PrintArea {
  int Dpi = 0;
  int Width = 0;
  int Height = 0;
};

// The area of layout at dpi.
PrintArea AreaOf(const QPageLayout& layout, int dpi);
// The area printer's pages are drawn on.
PrintArea AreaOf(const QPrinter& printer);
// The PDF export's: A4 without margins at kDefaultPdfDpi.
QPageLayout ExportLayout();
PrintArea ExportArea();

// The queue, copies, sides, paper and resolution printer was set to.
PrintDestination DestinationOf(const QPrinter& printer);
// Whether printer writes a PDF file (the dialog's "print to file") rather
// than printing.
bool PrintsToFile(const QPrinter& printer);
// The pages printer was told to print; empty: all.
PageRanges PagesOf(const QPrinter& printer);

// How the paths of a print fall on the pages of area: the plan for paths
// numbered up to last.
PagePlan PlanFor(PageStyle style, int rows, int columns, const PrintArea& area,
                 std::uint64_t last);

}  // namespace zenkora
