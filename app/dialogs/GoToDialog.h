// What 経路へ移動… asks: the number of the path to go to.
#pragma once

#include <cstdint>
#include <optional>

class QWidget;

namespace zenkora {

// Asks for a path number from 1 to tiles, proposing selected (the first
// when none is); nothing when cancelled, or when there are no tiles, which
// it says.
std::optional<std::uint64_t> AskPathNumber(QWidget* parent, std::uint64_t tiles,
                                           std::uint64_t selected);

}  // namespace zenkora
