// The sheet's file command's work once its dialog has named the file, done
// beside the window while lock keeps it live and locked (RunBeside): the
// sheet's bitmap as a PNG image. It throws the program's error, saying what
// it was writing. (The tiles' PDF is printing's: PrintCommands.)
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "app/status/StatusBarProgress.h"
#include "output/PathStore.h"
#include "platform/widgets/ExtCtrls.h"
#include "platform/widgets/RunLock.h"

namespace zenkora {

// The title of the dialog that saves the sheet of paths, found of them in
// all: the image is the bitmap's rows, and says so when a long run's later
// tiles are not in it.
QString SheetFileTitle(const PathStore& paths, std::uint64_t found);

// The rows of the sheet that image shows, as a PNG file at path, its
// progress shown on bar; false when Esc or a close stopped it, the file
// then unwritten and what was at path kept.
bool WriteSheetFile(RunLock& lock, const TImageControl& image, const std::string& path,
                    StatusBarProgress& bar);

}  // namespace zenkora
