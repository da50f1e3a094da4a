// Writes the shown part of the result sheet to a PNG file.
#pragma once

#include <functional>
#include <string>

#include "platform/HeadlessImage.h"
#include "platform/OutputFile.h"
#include "platform/SheetBitmap.h"

namespace zenkora {

// Told the rows written so far of all, every few hundred rows and at the
// end; true stops the writing.
using PngProgress = std::function<bool(int rows, int of)>;

// Writes the top-left width x height pixels of the sheet as an 8-bit RGB PNG
// into file, row by row, so the sheet is never copied whole; the caller
// commits it. What lies beyond the bitmap, and all of a null bitmap (a sheet
// never drawn on), is white. Throws Exception, naming the file and the
// reason, when the file cannot be written. Returns false when progress
// stopped it; the file is then not whole.
bool WriteSheetPng(const SheetBitmap* bitmap, int width, int height, OutputFile& file,
                   const PngProgress& progress = {});

// The same into path, through an OutputFile committed when complete: a
// failed or stopped write leaves what was at path as it was.
bool WriteSheetPng(const SheetBitmap* bitmap, int width, int height, const std::string& path,
                   const PngProgress& progress = {});

// The image control's shown part, but never more rows than the sheet has
// (SheetRowsShown): what --sheet and the window's save write.
void WriteSheetPng(const HeadlessImage& image, OutputFile& file);

}  // namespace zenkora
