#include "platform/widgets/StoredFont.h"

namespace zenkora {

QFont StoredFont(const char* face, int height) {
  QFont font;
  // Segoe UI is a Windows face; Noto Sans CJK JP has the Japanese glyphs
  // that the labels need everywhere else.
  font.setFamilies({QString::fromUtf8(face), QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(height < 0 ? -height : height);
  return font;
}

}  // namespace zenkora
