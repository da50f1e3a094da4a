/*
 * Runs the recursive search against a FakeHost of the given size and returns the solutions the
 * host collected.
 */
#include "tests/search/RecursiveListing.h"

#include "search/Searches.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora::testing {

std::vector<std::string> RecursiveListing(int rows, int columns) {
  SearchState s;
  FakeHost host(rows, columns);
  RunRecursiveSearch(s, host);
  return host.solutions;
}

}  // namespace zenkora::testing
