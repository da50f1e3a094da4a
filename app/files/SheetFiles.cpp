#include "app/files/SheetFiles.h"

#include <atomic>
#include <memory>

#include "app/files/Beside.h"
#include "app/sheet/TileLayout.h"
#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "platform/Grouped.h"
#include "platform/QtPrinter.h"
#include "platform/SheetPng.h"

namespace zenkora {

QString SheetFileTitle(const PathStore& paths, std::uint64_t found) {
  QString title = QString::fromUtf8("シートを画像で保存");
  const std::uint64_t held =
      TileLayout(paths.Rows(), paths.Columns(), 100, 0).TilesAbove(SheetHeight, found);
  if (held < found)
    title += QString::fromUtf8(" (画像に入るのは全 %1 本のうち先頭の %2 本)").arg(Grouped(found), Grouped(held));
  return title;
}

void WriteSheetFile(RunLock& lock, const TImageControl& image, const std::string& path) {
  const SheetBitmap* bitmap = image.Bitmap();
  const int width = image.Width();
  const int height = SheetRowsShown(image);
  RunBeside(lock, "writing the sheet to " + path,
            [&](const std::atomic<bool>&) { WriteSheetPng(bitmap, width, height, path); });
}

bool WriteTilesPdf(RunLock& lock, const PathStore& paths, const std::string& path) {
  bool complete = true;
  RunBeside(lock, "writing the tiles to " + path, [&](const std::atomic<bool>& stop) {
    const std::unique_ptr<TPrinter> printer = MakePdfPrinter(path, kDefaultPdfDpi);
    complete = PrintPaths(paths, *printer, [&stop] { return stop.load(); });
  });
  return complete;
}

}  // namespace zenkora
