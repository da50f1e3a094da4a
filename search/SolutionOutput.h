#pragma once

#include "search/RunHost.h"
#include "search/SearchState.h"

namespace zenkora {

// What both searches do with a complete path: count it, show the count,
// draw its tile and, while the print box is ticked, print it.
void OutputSolution(SearchState& s, RunHost& host, const PathArray& X,
                    const PathArray& Y);

}  // namespace zenkora
