// Cost per replay of the counter search and per level of the recursive
// search, on a few grids. "Null" runs give the search a window whose
// controls do nothing, so only the search is timed. "Drawn" runs use the
// runner's headless host: every tile drawn on the sheet, the count text
// kept, and a keep-alive that reads a stop flag, as zenkora-cli does. The
// difference is what output and staying alive add to the search.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "search/Exception.h"
#include "platform/HeadlessHost.h"
#include "output/Commands.h"

namespace zenkora {
namespace {

class NullCanvas : public TCanvas {
 public:
  void SetBrushColor(TColor) override {}
  void SetPenColor(TColor) override {}
  void SetPenWidth(int) override {}
  void FillRect(const TRect&) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
};

class NullImage : public TImage {
 public:
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int width) override { width_ = width; }
  void SetHeight(int height) override { height_ = height; }
  TCanvas& Canvas() override { return canvas_; }

 private:
  int width_ = HeadlessImage::kLayoutWidth;
  int height_ = HeadlessImage::kLayoutHeight;
  NullCanvas canvas_;
};

class NullEdit : public TEdit {
 public:
  std::string Text() const override { return {}; }
  void SetText(const std::string&) override {}
};

class NullHost : public RunHost {
 public:
  NullHost(int rows, int columns) {
    tate_.SetItemIndex(rows - 2);
    yoko_.SetItemIndex(columns - 2);
  }
  TComboBox& TateCB() override { return tate_; }
  TComboBox& YokoCB() override { return yoko_; }
  TCheckBox& PrintCB() override { return print_; }
  TEdit& SuEdit() override { return su_; }
  TImage& Image1() override { return image_; }
  TPrinter& Printer() override { throw Exception("no printer in the benchmarks"); }

 private:
  HeadlessComboBox tate_, yoko_;
  HeadlessCheckBox print_;
  NullEdit su_;
  NullImage image_;
};

std::atomic<bool> gStop{false};

struct DrawnHost : HeadlessHost {
  DrawnHost(int rows, int columns) : HeadlessHost(rows, columns) {
    OnKeepAlive = [](const RunProgress&) { return gStop.load(std::memory_order_relaxed); };
  }
};

// The record lives as long as the program, as the window's does.
SearchState gState;

template <class Host, bool Counter>
void BM_Search(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int columns = static_cast<int>(state.range(1));
  std::uint64_t steps = 0;
  for (auto _ : state) {
    Host host(rows, columns);
    const RunTally tally =
        Counter ? RunCounterSearch(gState, host) : RunRecursiveSearch(gState, host);
    steps += tally.Steps;
  }
  // CPU time per replay (counter search) or per level (recursive search).
  state.counters[Counter ? "per_replay" : "per_level"] =
      benchmark::Counter(static_cast<double>(steps),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters[Counter ? "replays" : "levels"] =
      static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["solutions"] = gState.SolutionCount;
}

void Grids(benchmark::internal::Benchmark* b) {
  b->ArgNames({"rows", "cols"});
  b->Args({4, 5})->Args({5, 5})->Args({5, 6});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Search<NullHost, true>)->Name("Counter/Null")->Apply(Grids);
BENCHMARK(BM_Search<DrawnHost, true>)->Name("Counter/Drawn")->Apply(Grids);
BENCHMARK(BM_Search<NullHost, false>)->Name("Recursive/Null")->Apply(Grids)->Args({6, 6});
BENCHMARK(BM_Search<DrawnHost, false>)->Name("Recursive/Drawn")->Apply(Grids)->Args({6, 6});

}  // namespace
}  // namespace zenkora

BENCHMARK_MAIN();
