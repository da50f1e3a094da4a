// How the program writes numbers and grid sizes, in every layer and both
// front ends: messages, the runner's lines and the window's texts.
#pragma once

#include <string>

namespace zenkora {

// "2688307514". Takes a path count (PathCount) or any smaller number.
std::string ToDecimal(unsigned __int128 n);
// "2,688,307,514", for display.
std::string ToGroupedDecimal(unsigned __int128 n);
// The same for a decimal text.
std::string GroupDigits(const std::string& digits);
// "15 x 15": a grid's size as messages write it.
std::string SizeText(int rows, int columns);

}  // namespace zenkora
