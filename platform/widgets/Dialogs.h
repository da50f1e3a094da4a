// The dialogs the window's commands use.
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace zenkora {

// Asks for a file to write, of the type named by filter ("PDF (*.pdf)"),
// proposing the path proposed (its folder open, its name filled in) and
// adding suffix to a name given without one; an empty name when the dialog
// was cancelled.
std::string AskFileToWrite(QWidget* parent, const QString& title, const QString& filter,
                           const char* suffix, const QString& proposed);

// A message box that does not hold the window up: it is shown, and closes
// and goes when dismissed.
void ShowMessage(QWidget* parent, const QString& title, const QString& text);

}  // namespace zenkora
