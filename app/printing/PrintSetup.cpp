/*
 * Reads a QPrinter's settings back as plain values for the code that lays out and sends the pages.
 * The areas all come from one calculation, a page layout's paint rectangle at a given dpi, and
 * PlanFor turns such an area into a plan of pages.
 */
#include "app/printing/PrintSetup.h"

#include <QPageRanges>
#include <QPrinter>

#include "search/Config.h"

namespace zenkora {

PrintArea AreaOf(const QPageLayout& layout, int dpi) {
  const QRect paint = layout.paintRectPixels(dpi);
  return PrintArea{dpi, paint.width(), paint.height()};
}

PrintArea AreaOf(const QPrinter& printer) {
  return AreaOf(printer.pageLayout(), printer.resolution());
}

QPageLayout ExportLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

PrintArea ExportArea() { return AreaOf(ExportLayout(), kDefaultPdfDpi); }

PrintDestination DestinationOf(const QPrinter& printer) {
  PrintDestination d;
  d.Printer = printer.printerName().toStdString();
  // At least one copy, whatever count the printer reports.
  d.Copies = std::max(1, printer.copyCount());
  d.Collate = printer.collateCopies();
  // The strings are the standard IPP keywords for sides.
  switch (printer.duplex()) {
    case QPrinter::DuplexNone:
      d.Sides = "one-sided";
      break;
    case QPrinter::DuplexLongSide:
      d.Sides = "two-sided-long-edge";
      break;
    case QPrinter::DuplexShortSide:
      d.Sides = "two-sided-short-edge";
      break;
    case QPrinter::DuplexAuto:
      break;  // the queue's own
  }
  d.Layout = printer.pageLayout();
  d.Dpi = printer.resolution();
  return d;
}

bool PrintsToFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

PageRanges PagesOf(const QPrinter& printer) {
  // In the other modes the list stays empty, and ranges left over in the printer are not read.
  if (printer.printRange() != QPrinter::PageRange) return {};
  PageRanges pages;
  // Both ends belong to a range: 2-4,7 gives (2, 4) and (7, 7).
  for (const QPageRanges::Range& r : printer.pageRanges().toRangeList())
    pages.emplace_back(static_cast<std::uint64_t>(r.from), static_cast<std::uint64_t>(r.to));
  return pages;
}

PagePlan PlanFor(PageStyle style, int rows, int columns, const PrintArea& area,
                 std::uint64_t last) {
  // A last of 0 is planned as 1.
  return PagePlan(style, rows, columns, area.Dpi, area.Width, area.Height,
                  std::max<std::uint64_t>(last, 1));
}

}  // namespace zenkora
