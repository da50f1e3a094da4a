#pragma once

#include <QFont>
#include <QStringList>

namespace zenkora {

// A font of the stored layout: face, and height in pixels (a negative
// height, as stored, counts without internal leading). Where the face is
// missing a Japanese-capable face stands in.
QFont StoredFont(const char* face, int height);

}  // namespace zenkora
