// Cost per replay of the counter search and per level of the recursive
// search, on a few grids. "Null" runs hand the paths to a sink that does
// nothing, so only the search is timed. "Drawn" runs are the commands on the
// runner's headless host: every tile drawn on the sheet, the count text
// kept, and a keep-alive that reads a stop flag, as zenkora-cli does. The
// difference is what output and staying alive add to the search.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "output/HeadlessHost.h"
#include "platform/HeadlessImage.h"
#include "output/Commands.h"

namespace zenkora {
namespace {

class NullSink : public PathSink {
 public:
  void Solution(const PathArray&, const PathArray&, int) override { ++solutions; }
  int solutions = 0;
};

std::atomic<bool> gStop{false};

// The runner's host with its sheet.
struct DrawnHost {
  DrawnHost(int rows, int columns) : host(rows, columns, image) {
    host.OnKeepAlive = [](const RunProgress&) { return gStop.load(std::memory_order_relaxed); };
  }
  HeadlessImage image;
  HeadlessHost host;
};

// The record lives as long as the program, as the window's does.
SearchState gState;

// CPU time per replay (counter search) or per level (recursive search).
void Report(benchmark::State& state, bool counter, std::uint64_t steps, int solutions) {
  state.counters[counter ? "per_replay" : "per_level"] =
      benchmark::Counter(static_cast<double>(steps),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters[counter ? "replays" : "levels"] =
      static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["solutions"] = solutions;
}

template <bool Counter>
void BM_Null(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int columns = static_cast<int>(state.range(1));
  std::uint64_t steps = 0;
  int solutions = 0;
  for (auto _ : state) {
    SetSearchParameters(gState, ItemIndexOfSide(rows), ItemIndexOfSide(columns));
    NullSink sink;
    const RunTally tally = Counter ? CounterSearch(gState, sink) : RecursiveSearch(gState, sink);
    steps += tally.Steps;
    solutions = sink.solutions;
  }
  Report(state, Counter, steps, solutions);
}

template <bool Counter>
void BM_Drawn(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int columns = static_cast<int>(state.range(1));
  std::uint64_t steps = 0;
  for (auto _ : state) {
    DrawnHost drawn(rows, columns);
    const RunTally tally = Counter ? RunCounterSearch(gState, drawn.host)
                                   : RunRecursiveSearch(gState, drawn.host);
    steps += tally.Steps;
  }
  Report(state, Counter, steps, gState.SolutionCount);
}

void Grids(benchmark::internal::Benchmark* b) {
  b->ArgNames({"rows", "cols"});
  b->Args({4, 5})->Args({5, 5})->Args({5, 6});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Null<true>)->Name("Counter/Null")->Apply(Grids);
BENCHMARK(BM_Drawn<true>)->Name("Counter/Drawn")->Apply(Grids);
BENCHMARK(BM_Null<false>)->Name("Recursive/Null")->Apply(Grids)->Args({6, 6});
BENCHMARK(BM_Drawn<false>)->Name("Recursive/Drawn")->Apply(Grids)->Args({6, 6});

}  // namespace
}  // namespace zenkora

BENCHMARK_MAIN();
