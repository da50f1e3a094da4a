#include "output/Commands.h"

#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "output/SolutionOutput.h"

namespace zenkora {

RunTally RunCounterSearch(SearchState& s, RunHost& host) {
  s.SolutionCount = 0;
  SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());
  PrepareSheet(host);
  if (host.PrintCB().Checked()) BeginPrintJob(s, host);
  s.PageIndex = 0;
  SolutionOutput output(s, host);
  const RunTally tally = CounterSearch(s, output);
  FitSheet(host, s);
  if (host.PrintCB().Checked()) EndPrintJob(s);
  return tally;
}

RunTally RunRecursiveSearch(SearchState& s, RunHost& host, RecursiveOptions options) {
  // The job is opened before anything else; should the size be refused, it
  // is ended again rather than left open.
  const bool printing = host.PrintCB().Checked();
  if (printing) BeginPrintJob(s, host);
  s.SolutionCount = 0;
  s.PageIndex = 0;
  try {
    SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());
  } catch (...) {
    if (printing) EndPrintJob(s);
    throw;
  }
  PrepareSheet(host);
  SolutionOutput output(s, host);
  const RunTally tally = RecursiveSearch(s, output, options);
  if (host.PrintCB().Checked()) EndPrintJob(s);
  FitSheet(host, s);
  return tally;
}

}  // namespace zenkora
