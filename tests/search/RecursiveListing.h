// The recursive search's paths on a grid, as move letters in its order: the
// yardstick that the fast search is held against. Kept in a file of its own
// so that the tests need only this one function, whatever shape the
// recursive search's interface takes.
#pragma once

#include <string>
#include <vector>

namespace zenkora::testing {

// rows and columns are 1..16.
std::vector<std::string> RecursiveListing(int rows, int columns);

}  // namespace zenkora::testing
