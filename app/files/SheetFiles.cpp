#include "app/files/SheetFiles.h"

#include <atomic>
#include <memory>

#include "app/files/Beside.h"
#include "app/sheet/TileLayout.h"
#include "output/Sheet.h"
#include "platform/Grouped.h"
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

bool WriteSheetFile(RunLock& lock, const TImageControl& image, const std::string& path,
                    StatusBarProgress& bar) {
  const SheetBitmap* bitmap = image.Bitmap();
  const int width = image.Width();
  const int height = SheetRowsShown(image);
  bool complete = false;
  BesideProgress progress(bar, QString::fromUtf8("画像を保存中"));
  RunBeside(
      lock, "writing the sheet to " + path,
      [&](const std::atomic<bool>& stop) {
        complete = WriteSheetPng(bitmap, width, height, path, [&](int rows, int of) {
          progress.Tell(static_cast<std::uint64_t>(rows), static_cast<std::uint64_t>(of));
          return stop.load();
        });
      },
      [&progress] { progress.Show(); });
  return complete;
}

}  // namespace zenkora
