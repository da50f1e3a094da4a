// The image control that holds the result sheet.
#pragma once

#include "platform/HeadlessImage.h"

namespace zenkora {

// The window's Image1, as the runs see it: the sheet's bitmap, 900 x
// 250000, made on the first request for the canvas, and its shown size.
// On the screen the window shows the sheet through its view
// (app/sheet/SheetView), which draws every tile of a run from the kept
// paths, past the bitmap's rows too; the bitmap is what シートを画像で保存…
// writes.
using TImageControl = HeadlessImage;

}  // namespace zenkora
