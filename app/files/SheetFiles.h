// The file commands' work once their dialogs have named the file, done
// beside the window while lock keeps it live and locked (RunBeside): the
// sheet's bitmap as a PNG image, and the last run's tiles as a print job
// in PDF. Each throws the program's error, saying what it was writing.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "output/PathStore.h"
#include "platform/widgets/ExtCtrls.h"
#include "platform/widgets/RunLock.h"

namespace zenkora {

// The title of the dialog that saves the sheet of paths, found of them in
// all: the image is the bitmap's rows, and says so when a long run's later
// tiles are not in it.
QString SheetFileTitle(const PathStore& paths, std::uint64_t found);

// The rows of the sheet that image shows, as a PNG file at path.
void WriteSheetFile(RunLock& lock, const TImageControl& image, const std::string& path);

// Every tile of paths, laid out on pages as printing lays them out, as a
// PDF file at path; false when Esc or a close stopped it, the file then
// unwritten and what was at path kept.
// REQUIRES: paths.HoldsRun().
bool WriteTilesPdf(RunLock& lock, const PathStore& paths, const std::string& path);

}  // namespace zenkora
