#pragma once

#include <string>

#include "search/SearchState.h"

namespace zenkora {

// The moves of points 0..moveCount as letters: R right, D down, L left,
// U up. How solutions are written in listings.
std::string MoveLetters(const PathArray& X, const PathArray& Y, int moveCount);
// The same letters added to the end of out, which a caller listing many
// paths can reuse.
void AppendMoveLetters(const PathArray& X, const PathArray& Y, int moveCount, std::string& out);

}  // namespace zenkora
