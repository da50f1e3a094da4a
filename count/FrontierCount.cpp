#include "count/FrontierCount.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "count/FrontierRun.h"
#include "count/GridPlans.h"
#include "count/MemoryBudget.h"
#include "search/Exception.h"
#include "search/NumberText.h"

namespace zenkora {

using namespace frontier;

namespace {

Grid CheckedGrid(int rows, int columns) {
  const int narrow = std::min(rows, columns);
  const int wide = std::max(rows, columns);
  if (narrow < 1 || narrow > kMaxCountWidth || wide > kMaxCountLength)
    throw Exception(
        "Grid size %1 x %2 cannot be counted: each side must be at least 1, the narrower at most %3 "
        "and the longer at most %4.",
        rows, columns, kMaxCountWidth, kMaxCountLength);
  return MakeGrid(rows, columns);
}

// What a count takes besides its two layers: the plans and indexes (a few
// bytes a state, 64 MB at least) and a stack for each thread.
std::uint64_t FixedBytesFor(std::uint64_t states, int threads) {
  return std::max<std::uint64_t>(64u << 20, states * 4) + static_cast<std::uint64_t>(threads) * (8u << 20);
}

struct PassAnswer {
  std::vector<std::uint64_t> Residues;
  CountRange Range;
  bool Stopped = false;
};

template <class A>
PassAnswer RunPass(GridPlans& plans, const A& arith, Workers& workers, std::uint64_t largest,
                   const std::function<bool(int)>& stop) {
  const Grid& g = plans.G();
  const int stride = arith.Stride();
  const int lanes = stride - 1;
  LayerArray first(largest * stride);
  LayerArray second(largest * stride);
  std::uint64_t* cur = first.Data();
  std::uint64_t* next = second.Data();
  // Before the first cell: the one state, reached in one way.
  for (int l = 0; l < lanes; ++l) cur[l] = 1;
  SetEstimate(cur, lanes, 1.0);
  const LayerIndex* index = &plans.Index(0, ReadingFor(g, 0));
  double roundings = 0;
  double growth = 0;  // log2 of how far the estimates may have grown since they were last scaled
  long power = 0;
  bool lifted = false;
  for (int cell = 0; cell < g.Cells(); ++cell) {
    if (stop(cell)) return PassAnswer{{}, {}, true};
    const Reading reading = ReadingFor(g, cell);
    if (reading != index->Order()) {
      RunReorder(plans.Reorder(cell, index->Order(), reading), stride, cur, next, workers);
      std::swap(cur, next);
    }
    const StepPlan& plan = plans.Step(cell);
    RunForward(plan, arith, cur, next, workers);
    std::swap(cur, next);
    index = &plans.Index(cell + 1, reading);
    roundings += plan.Roundings;
    if (plan.MostTerms > 1) growth += std::log2(plan.MostTerms);
    if (growth > 500) {
      const Rescaled r = RescaleEstimates(cur, index->Size(), lanes, workers);
      power += r.Power;
      lifted |= r.Lifted;
      growth = 0;
    }
  }
  const std::uint64_t* last = cur + index->Rank(FinishedWord(g)) * stride;
  PassAnswer answer;
  answer.Residues.assign(last, last + lanes);
  answer.Range = RangeOf(EstimateOf(last, lanes), power, roundings, !lifted);
  return answer;
}

// One grid's count: its plans, its threads, and the memory it may take.
class Counter {
 public:
  Counter(int rows, int columns, const CountOptions& options)
      : rows_(rows),
        columns_(columns),
        grid_(CheckedGrid(rows, columns)),
        plans_(grid_),
        options_(options),
        workers_(options.Threads) {
    needs_ = NeedsOf(rows, columns, workers_.Count());
    budget_ = options.MemoryLimit != 0 ? options.MemoryLimit : AvailableMemory();
  }

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  const Grid& G() const { return grid_; }
  std::uint64_t States() const { return needs_.States; }

  // The most residues one pass can carry in the memory there is; throws
  // when not even `least` fit.
  int LanesThatFit(int least) const {
    if (needs_.Bytes(least) > budget_)
      throw Exception(
          "Counting %1 needs at least %2 of memory (two layers of %3 frontier states), but only %4 "
          "is available.",
          SizeText(rows_, columns_), MemoryText(needs_.Bytes(least)),
          GroupDigits(std::to_string(needs_.States)), MemoryText(budget_));
    int lanes = least;
    while (lanes < kMostLanes && needs_.Bytes(lanes + 1) <= budget_) ++lanes;
    return lanes;
  }

  // Plans on passes over the grid: KeepAlive hears of each cell.
  void ExpectPasses(int passes) { passes_ = std::max(passes_, passes); }

  PassAnswer Pass(const std::vector<Modulus>& moduli) {
    const int cells = grid_.Cells();
    auto stop = [&](int cell) {
      return options_.KeepAlive &&
             options_.KeepAlive(CountProgress{done_ * cells + cell, std::max(passes_, done_ + 1) * cells});
    };
    PassAnswer answer = WithResidues(moduli, [&](const auto& arith) {
      return RunPass(plans_, arith, workers_, needs_.States, stop);
    });
    ++done_;
    return answer;
  }

  int Passes() const { return done_; }

  [[noreturn]] void OutOfMemory() const {
    throw Exception(
        "Counting %1 ran out of memory: it needs about %2 or more (two layers of %3 frontier "
        "states).",
        SizeText(rows_, columns_), MemoryText(needs_.Bytes(1)), GroupDigits(std::to_string(needs_.States)));
  }

 private:
  int rows_;
  int columns_;
  Grid grid_;
  GridPlans plans_;
  CountOptions options_;
  Workers workers_;
  CountNeeds needs_;
  std::uint64_t budget_ = 0;
  int passes_ = 1;
  int done_ = 0;
};

// Runs f(counter), turning an allocation that failed on the way into the
// program's error.
template <class F>
auto Counting(int rows, int columns, const CountOptions& options, F&& f) {
  std::unique_ptr<Counter> counter;
  try {
    counter = std::make_unique<Counter>(rows, columns, options);
    return f(*counter);
  } catch (const std::bad_alloc&) {
    if (counter) counter->OutOfMemory();
    throw Exception("Counting %1 ran out of memory.", SizeText(rows, columns));
  }
}

// Counts on until the moduli fix the count. The first pass guesses how many
// moduli the count needs and learns the range; a pass carries as many
// moduli as the memory allows. The guess is a little under the 0.56 bits a
// cell that Hamiltonian paths tend to, less the forty-odd bits the range
// spares; on narrow grids, whose residues cost little, it is generous.
ExactCount CountWith(Counter& counter) {
  ExactCount result;
  result.MaxStates = counter.States();
  const Grid& g = counter.G();
  std::vector<Congruence> found;
  std::optional<CountRange> range;
  const double cells = g.Cells();
  const int guess = counter.States() < (1u << 16)
                        ? static_cast<int>(0.56 * cells) + 16
                        : std::max(1, static_cast<int>((0.56 - 1.5 / g.Width) * cells + std::log2(cells) - 48));
  while (!range || !ModuliFix(found, *range)) {
    const std::size_t wanted = std::max(found.size() + 1, ModuliFor(range ? RangeBits(*range) : guess).size());
    std::vector<Modulus> moduli;
    for (std::size_t i = found.size(); i < wanted; ++i) moduli.push_back(ModulusAt(static_cast<int>(i)));
    const std::size_t fit = static_cast<std::size_t>(counter.LanesThatFit(1));
    counter.ExpectPasses(counter.Passes() + static_cast<int>((moduli.size() + fit - 1) / fit));
    if (moduli.size() > fit) moduli.resize(fit);
    const PassAnswer answer = counter.Pass(moduli);
    if (answer.Stopped) {
      result.Stopped = true;
      return result;
    }
    for (std::size_t i = 0; i < moduli.size(); ++i) found.push_back(Congruence{moduli[i], answer.Residues[i]});
    range = answer.Range;
  }
  const std::optional<std::string> paths = JoinResidues(found, *range);
  // The range and the residues come from the same sums: only a fault in
  // the counter parts them.
  if (!paths)
    throw Exception("The residues of the count of %1 disagree with its range; the count would be wrong.",
                    SizeText(counter.Rows(), counter.Columns()));
  result.Paths = *paths;
  result.Passes = counter.Passes();
  return result;
}

}  // namespace

CountNeeds NeedsOf(int rows, int columns, int threads) {
  const Grid g = CheckedGrid(rows, columns);
  CountNeeds needs;
  needs.States = SizesOf(g).Largest;
  needs.BytesPerLane = 2 * needs.States * sizeof(std::uint64_t);
  needs.FixedBytes = FixedBytesFor(needs.States, ThreadsOrCores(threads));
  return needs;
}

ExactCount CountPathsExactly(int rows, int columns, const CountOptions& options) {
  return Counting(rows, columns, options, [](Counter& counter) { return CountWith(counter); });
}

CountResult CountPaths(int rows, int columns, const CountOptions& options) {
  const ExactCount exact = CountPathsExactly(rows, columns, options);
  CountResult result;
  result.MaxStates = exact.MaxStates;
  result.Stopped = exact.Stopped;
  if (exact.Stopped) return result;
  const PathCount most = ~PathCount{0};
  for (const char digit : exact.Paths) {
    const unsigned d = static_cast<unsigned>(digit - '0');
    if (result.Paths > (most - d) / 10)
      throw Exception("The number of paths of %1 exceeds 128 bits: %2.", SizeText(rows, columns),
                      exact.Paths);
    result.Paths = result.Paths * 10 + d;
  }
  return result;
}

ResidueCount CountPathsModulo(int rows, int columns, Modulus m, const CountOptions& options) {
  return Counting(rows, columns, options, [&](Counter& counter) {
    ResidueCount result;
    result.MaxStates = counter.States();
    counter.LanesThatFit(1);
    const PassAnswer answer = counter.Pass({m});
    result.Stopped = answer.Stopped;
    if (!answer.Stopped) {
      result.Residue = answer.Residues[0];
      result.Range = answer.Range;
    }
    return result;
  });
}

RangeResult CountRangeOf(int rows, int columns, const CountOptions& options) {
  return Counting(rows, columns, options, [&](Counter& counter) {
    RangeResult result;
    counter.LanesThatFit(0);
    const PassAnswer answer = counter.Pass({});
    result.Stopped = answer.Stopped;
    result.Range = answer.Range;
    return result;
  });
}

}  // namespace zenkora
