// Writes the shown part of the result sheet to a PNG file.
#pragma once

#include <string>

#include "platform/SheetBitmap.h"

namespace zenkora {

// Writes the top-left width x height pixels of the sheet as an 8-bit RGB PNG,
// row by row, so the sheet is never copied whole. What lies beyond the bitmap,
// and all of a null bitmap (a sheet never drawn on), is white. Throws
// Exception, naming the path, when the file cannot be written.
void WriteSheetPng(const SheetBitmap* bitmap, int width, int height, const std::string& path);

}  // namespace zenkora
