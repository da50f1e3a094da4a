#pragma once

#include <QColor>

#include "output/Graphics.h"

namespace zenkora {

// A canvas colour as Qt's, opaque: for the sheet's bitmap and the printer.
inline QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace zenkora
