#include "count/PathSampler.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "count/FrontierRun.h"
#include "count/GridPlans.h"
#include "count/MemoryBudget.h"
#include "search/Config.h"
#include "search/Exception.h"
#include "search/Fatal.h"
#include "search/NumberText.h"
#include "search/SearchState.h"

namespace zenkora {

using namespace frontier;

// The weights kept for drawing: a state's weight is the number of ways to
// finish a path from it. Tables[k] weighs the states before cell k, as
// Indexes[k] numbers them, for the k in Kept (0, every Spacing-th cell, and
// Cells, whose one state is the finished path). Keeping every cell's
// weights would not fit in memory on the largest grids; a draw works out
// the few weights it needs between two kept cells from the states it
// actually reaches (see Draw).
struct PathSampler::Weights {
  std::unique_ptr<PathRules> Rules;
  bool Stopped = false;
  PathCount Total = 0;
  std::vector<int> Kept;
  std::vector<LayerArray> Tables;
  std::vector<std::unique_ptr<LayerIndex>> Indexes;  // of the kept layers, ready to Find
  std::uint64_t Stored = 0;

  void Build(int rows, int columns, const CountOptions& options);
};

namespace {

// The memory the kept weights may take: the spacing is the smallest from
// kShortestSpacing on that stays within it, and at most kLongestSpacing. A
// draw's work grows as 2^spacing (the states it reaches between two kept
// cells), while the kept weights' pages cost the first sample time to get
// (half of it on 15 x 15 at every fourth cell): 15 x 15 keeps every sixth
// cell (230 MB, a third of a millisecond a draw), 16 x 16 every eighth
// (930 MB).
constexpr double kKeptBytes = 1.0e9;
constexpr int kShortestSpacing = 6;
constexpr int kLongestSpacing = 12;
constexpr std::uint64_t kBytesPerState = sizeof(std::uint64_t) * WideNumbers::Stride();

PathCount WideAt(const std::uint64_t* w) { return (PathCount{w[1]} << 64) | w[0]; }

}  // namespace

void PathSampler::Weights::Build(int rows, int columns, const CountOptions& options) {
  Weights& w = *this;
  w.Rules = std::make_unique<PathRules>(PathRules::Corner(rows, columns));
  const Grid& g = w.Rules->G();
  const int cells = g.Cells();
  GridPlans plans(*w.Rules);
  Workers workers(options.Threads);

  std::vector<std::uint64_t> sizes(cells + 1);
  std::uint64_t largest = 0;
  for (int k = 0; k <= cells; ++k) {
    sizes[k] = plans.Index(k, Reading::LeftFirst).Size();
    largest = std::max(largest, sizes[k]);
  }
  const std::uint64_t working = 2 * largest * kBytesPerState + FrontierPlanBytes(largest);
  const std::uint64_t budget = options.MemoryLimit != 0 ? options.MemoryLimit : AvailableMemory();
  auto keptBytes = [&](int spacing) {
    std::uint64_t bytes = sizes[cells] * kBytesPerState;
    for (int k = 0; k < cells; k += spacing) bytes += sizes[k] * kBytesPerState;
    return bytes;
  };
  int spacing = kShortestSpacing;
  while (spacing < kLongestSpacing &&
         (static_cast<double>(keptBytes(spacing)) > kKeptBytes || working + keptBytes(spacing) > budget))
    ++spacing;
  if (working + keptBytes(spacing) > budget)
    throw Exception(
        "Drawing random paths of %1 needs at least %2 of memory for the weights of %3 frontier states a cell, "
        "but only %4 is available.",
        SizeText(rows, columns), MemoryText(working + keptBytes(spacing)), GroupDigits(std::to_string(largest)),
        MemoryText(budget));
  std::vector<bool> kept(cells + 1, false);
  for (int k = 0; k < cells; k += spacing) kept[k] = true;
  kept[cells] = true;
  w.Tables.resize(cells + 1);
  w.Indexes.resize(cells + 1);

  // Backward from the finished path, a cell at a time.
  LayerArray first(largest * WideNumbers::Stride());
  LayerArray second(largest * WideNumbers::Stride());
  std::uint64_t* cur = first.Data();
  std::uint64_t* next = second.Data();
  Reading reading = ReadingFor(g, cells - 1);
  cur[plans.Index(cells, reading).Rank(w.Rules->Finished()) * WideNumbers::Stride()] = 1;
  auto keep = [&](int k) {
    if (!kept[k]) return;
    const std::uint64_t words = sizes[k] * WideNumbers::Stride();
    LayerArray table(words);
    std::copy(cur, cur + words, table.Data());
    w.Tables[k] = std::move(table);
    w.Indexes[k] = std::make_unique<LayerIndex>(plans.Index(k, reading));
    w.Indexes[k]->PrepareFinds();
    w.Kept.push_back(k);
    w.Stored += sizes[k];
  };
  keep(cells);
  for (int cell = cells - 1; cell >= 0; --cell) {
    if (options.KeepAlive && options.KeepAlive(CountProgress{cells - 1 - cell, cells})) {
      w.Stopped = true;
      w.Tables.clear();
      return;
    }
    const Reading wanted = ReadingFor(g, cell);
    if (wanted != reading) {
      RunReorder(plans.Reorder(cell + 1, reading, wanted), WideNumbers::Stride(), cur, next, workers);
      std::swap(cur, next);
      reading = wanted;
    }
    RunBackward(plans.Step(cell), WideNumbers{}, cur, next, workers);
    std::swap(cur, next);
    keep(cell);
  }
  std::reverse(w.Kept.begin(), w.Kept.end());
  w.Total = WideAt(cur + plans.Index(0, reading).Rank(w.Rules->Root()) * WideNumbers::Stride());
}

PathSampler::PathSampler(int rows, int columns, const CountOptions& options)
    : weights_(std::make_unique<Weights>()) {
  CheckGridSize(rows, columns);
  try {
    weights_->Build(rows, columns, options);
  } catch (const std::bad_alloc&) {
    throw Exception("Drawing random paths of %1 ran out of memory while weighing the frontier states.",
                    SizeText(rows, columns));
  }
}

PathSampler::~PathSampler() = default;
PathSampler::PathSampler(PathSampler&&) noexcept = default;
PathSampler& PathSampler::operator=(PathSampler&&) noexcept = default;

PathCount PathSampler::Total() const { return weights_->Stopped ? 0 : weights_->Total; }

bool PathSampler::Stopped() const { return weights_->Stopped; }

std::uint64_t PathSampler::StoredStates() const { return weights_->Stored; }

void PathSampler::Draw(std::mt19937_64& rng, PathArray& X, PathArray& Y) const {
  ZENKORA_CHECK(!weights_->Stopped, "PathSampler::Draw on a stopped sampler");
  const Weights& wt = *weights_;
  const PathRules& rules = *wt.Rules;
  const Grid& g = rules.G();
  const int w = g.Width;
  const auto& kept = wt.Kept;
  // Each cell's edge to the right and edge down, in the frontier's
  // orientation.
  std::array<bool, kMaxPoints> right{}, down{};
  Word state = rules.Root();
  std::vector<std::vector<Word>> sets;
  std::vector<std::vector<PathCount>> ways;
  auto indexOf = [](const std::vector<Word>& set, Word key) {
    return static_cast<std::size_t>(std::lower_bound(set.begin(), set.end(), key) - set.begin());
  };
  auto successors = [&](int cell, Word from, auto&& f) {
    ForEachSuccessor(rules.Rule(cell), from, 0, w, [&](Word next, Turn, std::uint8_t) { f(next); });
  };
  try {
    for (std::size_t seg = 0; seg + 1 < kept.size(); ++seg) {
      // The states the cells up to the next kept weights can pass through
      // from the drawn state, weighed backwards from those weights.
      const int first = kept[seg];
      const int len = kept[seg + 1] - first;
      sets.resize(len + 1);
      ways.resize(len + 1);
      sets[0].assign(1, state);
      for (int c = 0; c < len; ++c) {
        auto& next = sets[c + 1];
        next.clear();
        for (Word k : sets[c]) successors(first + c, k, [&](Word t) { next.push_back(t); });
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
      }
      const int end = kept[seg + 1];
      const LayerIndex& index = *wt.Indexes[end];
      ways[len].resize(sets[len].size());
      for (std::size_t i = 0; i < sets[len].size(); ++i) {
        std::uint64_t rank = 0;
        ways[len][i] = index.Find(sets[len][i], rank)
                           ? WideAt(wt.Tables[end].Data() + rank * WideNumbers::Stride())
                           : 0;
      }
      for (int c = len - 1; c >= 0; --c) {
        ways[c].assign(sets[c].size(), 0);
        for (std::size_t i = 0; i < sets[c].size(); ++i)
          successors(first + c, sets[c][i], [&](Word t) {
            // No sum here exceeds the total, which fits.
            ways[c][i] += ways[c + 1][indexOf(sets[c + 1], t)];
          });
      }
      for (int c = 0; c < len; ++c) {
        const int cell = first + c;
        if (cell + 1 == g.Cells()) break;  // the end cell ends the path: nothing to choose
        const CellRule& rule = rules.Rule(cell);
        // Each successor is taken with its share of the completions.
        PathCount pick = UniformBelow(rng, ways[c][indexOf(sets[c], state)]);
        bool chosen = false;
        successors(cell, state, [&](Word t) {
          if (chosen) return;
          const PathCount n = ways[c + 1][indexOf(sets[c + 1], t)];
          if (pick < n) {
            chosen = true;
            state = t;
          } else {
            pick -= n;
          }
        });
        down[cell] = PlugAt(state, rule.RowEnd ? rule.Column + 1 : rule.Column) != kNone;
        right[cell] = !rule.RowEnd && PlugAt(state, rule.Column + 1) != kNone;
      }
    }
  } catch (const std::bad_alloc&) {
    throw Exception("Drawing a random path of %1 ran out of memory.",
                    SizeText(g.Transposed ? g.Width : g.Height, g.Transposed ? g.Height : g.Width));
  }

  // Walk the chosen edges from the start corner.
  int x = 0, y = 0, from = -1, points = 0;
  for (;;) {
    X[points] = g.Transposed ? y : x;
    Y[points] = g.Transposed ? x : y;
    ++points;
    const int here = y * w + x;
    int to = -1;
    if (right[here] && here + 1 != from) to = here + 1;
    else if (down[here] && here + w != from) to = here + w;
    else if (x > 0 && right[here - 1] && here - 1 != from) to = here - 1;
    else if (y > 0 && down[here - w] && here - w != from) to = here - w;
    if (to < 0) break;
    from = here;
    x = to % w;
    y = to / w;
  }
}

PathCount UniformBelow(std::mt19937_64& rng, PathCount bound) {
  const PathCount top = bound - 1;
  if (top == 0) return 0;
  // The smallest all-ones mask covering top; a draw above top is redrawn,
  // so every value below bound has the same chance.
  int bitsNeeded = 128 - (static_cast<std::uint64_t>(top >> 64) != 0
                              ? __builtin_clzll(static_cast<std::uint64_t>(top >> 64))
                              : 64 + __builtin_clzll(static_cast<std::uint64_t>(top)));
  const PathCount mask = bitsNeeded == 128 ? ~PathCount{0} : (PathCount{1} << bitsNeeded) - 1;
  for (;;) {
    const std::uint64_t hi = rng();
    const std::uint64_t lo = rng();
    const PathCount v = ((PathCount{hi} << 64) | lo) & mask;
    if (v <= top) return v;
  }
}

}  // namespace zenkora
