/*
 * Counts each path before drawing and printing it, since both place the tile by SolutionCount,
 * which starts at 1.
 */
#include "output/SolutionOutput.h"

#include "output/PrintJob.h"
#include "output/Sheet.h"

namespace zenkora {

void OutputSolution(SearchState& s, RunHost& host, const PathArray& X,
                    const PathArray& Y) {
  ++s.SolutionCount;
  host.SuEdit().SetText(IntToStr(s.SolutionCount));
  DrawSolutionTile(host, s, X, Y);
  if (host.PrintCB().Checked()) PrintSolutionTile(s, X, Y);
}

}  // namespace zenkora
