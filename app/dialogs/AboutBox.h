// What Zenkora について says: the version, what the program does, and Qt's
// version at run time and at build time.
#pragma once

class QWidget;

namespace zenkora {

void ShowAbout(QWidget* parent);

}  // namespace zenkora
