#include "output/Commands.h"

#include <random>

#include "output/PrintJob.h"
#include "output/Sheet.h"
#include "output/SolutionOutput.h"
#include "count/PathRank.h"
#include "count/PathSampler.h"
#include "search/FastSearch.h"

namespace zenkora {

namespace {

// The counter search's order around anything that outputs paths: the size
// is read and the sheet prepared before the job opens, and the sheet is
// fitted before the job ends.
template <class Answer>
auto RunInCounterOrder(SearchState& s, RunHost& host, Answer answer) {
  s.SolutionCount = 0;
  SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());
  PrepareSheet(host);
  if (host.PrintCB().Checked()) BeginPrintJob(s, host);
  s.PageIndex = 0;
  SolutionOutput output(s, host);
  const auto result = answer(output);
  FitSheet(host, s);
  if (host.PrintCB().Checked()) EndPrintJob(s);
  return result;
}

// The recursive search's order around any enumerator of the same paths.
template <class Enumerate>
RunTally RunInRecursiveOrder(SearchState& s, RunHost& host, Enumerate enumerate) {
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
  const RunTally tally = enumerate(output);
  if (host.PrintCB().Checked()) EndPrintJob(s);
  FitSheet(host, s);
  return tally;
}

}  // namespace

GridSides SidesInBoxes(RunHost& host) {
  SearchState s;
  SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());
  return GridSides{s.Tate, s.Yoko};
}

RunTally RunCounterSearch(SearchState& s, RunHost& host) {
  return RunInCounterOrder(s, host, [&](PathSink& output) { return CounterSearch(s, output); });
}

RunTally RunRecursiveSearch(SearchState& s, RunHost& host, RecursiveOptions options) {
  return RunInRecursiveOrder(
      s, host, [&](PathSink& output) { return RecursiveSearch(s, output, options); });
}

RunTally RunFastSearch(SearchState& s, RunHost& host, PathCount from) {
  PathArray X{}, Y{};
  if (from > 1) {
    const GridSides sides = SidesInBoxes(host);
    CountOptions options;
    options.KeepAlive = [&](const CountProgress& p) { return host.KeepAlive(RunProgress{0, 0, p.Cell, p.Cells}); };
    PathRanker ranker(sides.Rows, sides.Columns, options);
    if (ranker.Stopped() || !ranker.Unrank(from, X, Y)) return RunTally{0, true};
  }
  return RunInRecursiveOrder(s, host, [&](PathSink& output) {
    return from > 1 ? FastSearchFrom(s.Tate, s.Yoko, X, Y, output) : FastSearch(s.Tate, s.Yoko, output);
  });
}

std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

SampleTally RunSample(SearchState& s, RunHost& host, int count, std::uint64_t seed) {
  return RunInCounterOrder(s, host, [&](PathSink& output) {
    SampleTally result;
    CountOptions options;
    options.KeepAlive = [&](const CountProgress& p) {
      return output.KeepAlive(RunProgress{0, 0, p.Cell, p.Cells});
    };
    const PathSampler sampler(s.Tate, s.Yoko, options);
    result.Tally.Stopped = sampler.Stopped();
    if (sampler.Stopped()) return result;
    result.Total = sampler.Total();
    std::mt19937_64 rng(seed);
    for (int i = 0; i < count; ++i) {
      sampler.Draw(rng, s.PathX, s.PathY);
      ++result.Tally.Steps;
      output.Solution(s.PathX, s.PathY, s.MoveCount);
      // A draw with its tile costs far more than a search's step.
      if (result.Tally.Steps % 64 == 0 &&
          output.KeepAlive(RunProgress{result.Tally.Steps, s.SolutionCount})) {
        result.Tally.Stopped = true;
        break;
      }
    }
    return result;
  });
}

}  // namespace zenkora
