// The dialogs the window's commands use.
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace zenkora {

// Asks for a file to write, of the type named by filter ("PDF (*.pdf)"),
// adding suffix to a name given without one; an empty name when the dialog
// was cancelled.
std::string AskFileToWrite(QWidget* parent, const QString& title, const QString& filter,
                           const char* suffix);

// A message box that does not hold the window up: it is shown, and closes
// and goes when dismissed.
void ShowMessage(QWidget* parent, const QString& title, const QString& text);

}  // namespace zenkora
