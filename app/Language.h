// The window's one language, Japanese. Qt's own texts (the buttons of its
// dialogs, the file dialog) come from Qt's translations; the program's
// errors, whose English patterns come from every layer below the window,
// are translated from the program's own (translations/zenkora_ja.ts). The
// runner keeps the English.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "search/Exception.h"

namespace zenkora {

class TApplication;

// Installs both translations and has the application's error box show
// errors as ErrorText words them. Once is enough; a second call changes
// nothing.
// REQUIRES: application.Initialize has run.
void UseJapanese(TApplication& application);

// An error in the window's words: its pattern translated, its values filled
// in, each value that is itself one of the program's English texts (what a
// command was doing, a system's reason) translated as well. A message built
// whole is read against the program's known message shapes. English that
// is not the program's own (a library's message) stays as it is.
QString ErrorText(const Exception& e);
// The same for a text of the program's.
QString TranslatedText(const std::string& english);

// Every English message, phrase and reason the window translates, its
// variable parts %1 to %9: the source of the translation file.
const std::vector<const char*>& MessageShapes();

}  // namespace zenkora
