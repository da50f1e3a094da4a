// The count command's wait: the exact total of a grid for the window.
#pragma once

#include <optional>

#include "app/RunWindow.h"

class QWidget;

namespace zenkora {

// The exact number of paths of the rows x columns grid, kept in the
// caption: counted at once where quick, otherwise beside the window, which
// stays live and locked meanwhile with the caption saying so. Esc or a
// close gives the count up: nothing then, and the caption back to its
// stored text. Throws Exception, saying why, when it could not be counted.
std::optional<PathCount> CountForWindow(RunWindow& window, int rows, int columns);

// The count command: that total, shown in a message over parent.
void ShowPathCount(RunWindow& window, QWidget* parent, int rows, int columns);

}  // namespace zenkora
