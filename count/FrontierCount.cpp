#include "count/FrontierCount.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "count/CountCheckpoint.h"
#include "count/FrontierRun.h"
#include "count/GridPlans.h"
#include "count/MemoryBudget.h"
#include "search/Exception.h"
#include "search/NumberText.h"

namespace zenkora {

using namespace frontier;

namespace {

static_assert(kMaxCountWidth <= kMaxWidth, "the counter takes no grid wider than its frontier words hold");

using Clock = std::chrono::steady_clock;

PathRules CheckedRules(int rows, int columns, bool alongLongerSide = false) {
  const int narrow = std::min(rows, columns);
  const int wide = std::max(rows, columns);
  if (narrow < 1 || narrow > kMaxCountWidth || wide > kMaxCountLength || (alongLongerSide && wide > kMaxCountWidth))
    throw Exception(
        "Grid size %1 x %2 cannot be counted: each side must be at least 1, the narrower at most %3 "
        "and the longer at most %4.",
        rows, columns, kMaxCountWidth, alongLongerSide ? kMaxCountWidth : kMaxCountLength);
  return PathRules::Corner(rows, columns, alongLongerSide);
}

// What a count takes besides its layers: its step plans and indexes,
// measured once they are made, and room for what a pass allocates on the
// way (a sixty-fourth of that, and a megabyte). Before they are made they
// are taken to be about half a byte for each state of the largest layer
// and a part that grows more slowly, which every grid up to 23 x 23 stays
// under (736 MB there). The threads' stacks are not counted: a thread the
// system will not start leaves its share to the others.
// A pass carries as many residues as fit, but no more than this much of
// layers unless one residue needs more: a pass of many residues is hardly
// faster a residue than a pass of a few, and a count should not claim a
// whole machine that others share.
constexpr std::uint64_t kPassBytes = 3'000'000'000ull;
// Unless told otherwise, a checkpoint is written when the count has gone
// on for at least this many times as long as the last one took to write.
constexpr double kWorkPerCheckpoint = 20;

std::uint64_t EstimatedPlanBytes(std::uint64_t states) {
  const double s = static_cast<double>(states);
  return static_cast<std::uint64_t>(0.5 * s + std::min(14000 * std::sqrt(s), 100e6) + 2e6);
}

std::uint64_t WithSlack(std::uint64_t bytes) { return bytes + bytes / 64 + (1u << 20); }

// n moduli in passes of at most `lanes`, as even as they go.
std::vector<int> SplitIntoPasses(int n, int lanes) {
  std::vector<int> passes;
  if (n <= 0) return passes;
  const int count = (n + lanes - 1) / lanes;
  for (int p = 0; p < count; ++p) passes.push_back(n / count + (p < n % count ? 1 : 0));
  return passes;
}

// The states of the layers before every cell and after the last, and the
// work of each cell: the states it reads and writes, and those a reorder
// before it moves.
struct GridLayers {
  std::vector<std::uint64_t> Sizes;
  std::uint64_t Largest = 0;
  std::vector<double> WorkBefore;  // the work of the cells before each
};

GridLayers LayersOf(GridPlans& plans) {
  const Grid& g = plans.G();
  GridLayers layers;
  for (int cell = 0; cell <= g.Cells(); ++cell) {
    layers.Sizes.push_back(plans.Index(cell, Reading::LeftFirst).Size());
    layers.Largest = std::max(layers.Largest, layers.Sizes.back());
  }
  layers.WorkBefore.push_back(0);
  for (int cell = 0; cell < g.Cells(); ++cell) {
    double work = static_cast<double>(layers.Sizes[cell] + layers.Sizes[cell + 1]);
    if (cell > 0 && ReadingFor(g, cell) != ReadingFor(g, cell - 1)) work += 2.0 * static_cast<double>(layers.Sizes[cell]);
    layers.WorkBefore.push_back(layers.WorkBefore.back() + work);
  }
  return layers;
}

[[noreturn]] void NeedsMore(int rows, int columns, std::uint64_t needed, std::uint64_t states, std::uint64_t budget) {
  throw Exception(
      "Counting %1 needs at least %2 of memory (two layers of %3 frontier states), but only %4 is available.",
      SizeText(rows, columns), MemoryText(needed), GroupDigits(std::to_string(states)), MemoryText(budget));
}

// The bytes the heap holds now.
std::uint64_t HeapBytes() { return mallinfo2().uordblks; }

// One grid's count: its plans, its threads, its checkpoint, and the memory
// it may take.
class Counter {
 public:
  Counter(int rows, int columns, const CountOptions& options, std::optional<Modulus> job)
      : rows_(rows), columns_(columns), plans_(CheckedRules(rows, columns, options.AlongLongerSide), false),
        grid_(plans_.G()), options_(options),
        workers_(options.Threads) {
    layers_ = LayersOf(plans_);
    if (!options.CheckpointDir.empty()) {
      checkpoint_.emplace(options.CheckpointDir, rows, columns, job);
      checkpoint_->CheckWritable();
    }
  }

  const Grid& G() const { return grid_; }
  std::uint64_t States() const { return layers_.Largest; }

  // The last checkpoint's state, when there is one.
  bool LoadCheckpoint(CheckpointState& state) const { return checkpoint_ && checkpoint_->Load(state); }
  void SaveBetweenPasses(const std::vector<Congruence>& found) const {
    if (!checkpoint_) return;
    CheckpointState state;
    state.Found = found;
    state.PassesDone = done_;
    checkpoint_->Save(state, nullptr);
  }
  void RemoveCheckpoint() const {
    if (checkpoint_) checkpoint_->Remove();
  }

  // Makes every plan the count needs and works out the memory left for the
  // layers; throws when not even one residue of wordBytes fits. The layers
  // alone are checked first, so that a grid far too large fails at once.
  void Prepare(int wordBytes) {
    std::uint64_t budget = options_.MemoryLimit != 0 ? options_.MemoryLimit : AvailableMemory();
    const std::uint64_t lane = LaneBytes(wordBytes);
    if (lane > budget) NeedsMore(rows_, columns_, lane + FrontierPlanBytes(States()), States(), budget);
    const std::uint64_t heap = HeapBytes();
    for (int cell = 0; cell < G().Cells(); ++cell) {
      if (cell > 0 && ReadingFor(G(), cell) != ReadingFor(G(), cell - 1))
        plans_.Reorder(cell, ReadingFor(G(), cell - 1), ReadingFor(G(), cell));
      plans_.Step(cell);
    }
    // In whole megabytes, which the heap's figure does not cross from one
    // count to the next.
    constexpr std::uint64_t kMegabyte = 1u << 20;
    const std::uint64_t planned = HeapBytes() > heap ? HeapBytes() - heap : 0;
    const std::uint64_t fixed = WithSlack((planned + kMegabyte - 1) / kMegabyte * kMegabyte);
    budget_ = budget > fixed ? budget - fixed : 0;
    least_ = fixed + lane;
    if (lane > budget_) NeedsMore(rows_, columns_, least_, States(), budget);
  }

  // The least memory the count needs: its plans and one residue a pass.
  std::uint64_t LeastBytes() const { return least_; }

  // The residues of wordBytes one pass can carry. REQUIRES: Prepare.
  int LanesThatFit(int wordBytes) const {
    const std::uint64_t lane = LaneBytes(wordBytes);
    const std::uint64_t cap = std::max(lane, std::min(budget_, kPassBytes));
    return static_cast<int>(std::clamp<std::uint64_t>(cap / lane, 1, kMostLaneBytes / wordBytes));
  }

  // Passes an earlier run of the count took.
  void PassesBefore(int passes) { done_ = passes; }
  // The passes the count will have taken when those planned now are done.
  void PlanPasses(int passes) { passes_ = done_ + passes; }
  int Passes() const { return done_; }

  struct PassAnswer {
    std::vector<std::uint64_t> Residues;
    bool Stopped = false;
  };

  // A pass over the grid with these moduli, from the start or from where
  // the checkpoint `resume` stands; found goes into its checkpoints.
  PassAnswer Pass(const std::vector<Modulus>& moduli, const std::vector<Congruence>& found,
                  const CheckpointState* resume) {
    const bool small = std::all_of(moduli.begin(), moduli.end(), IsSmallModulus);
    PassAnswer answer = small ? RunPass<std::uint32_t>(moduli, found, resume)
                              : RunPass<std::uint64_t>(moduli, found, resume);
    if (!answer.Stopped) ++done_;
    return answer;
  }

  [[noreturn]] void OutOfMemory() const {
    throw Exception(
        "Counting %1 ran out of memory: it needs about %2 or more (two layers of %3 frontier states).",
        SizeText(rows_, columns_), MemoryText(LaneBytes(4) + FrontierPlanBytes(States())),
        GroupDigits(std::to_string(States())));
  }

 private:
  std::uint64_t LaneBytes(int wordBytes) const { return 2 * States() * static_cast<std::uint64_t>(wordBytes); }

  bool Stop(int cell) {
    if (!options_.KeepAlive) return false;
    const int cells = G().Cells();
    const double work = layers_.WorkBefore.back();
    CountProgress p;
    p.Cell = done_ * cells + cell;
    p.Cells = std::max(passes_, done_ + 1) * cells;
    p.Pass = done_ + 1;
    p.Passes = std::max(passes_, done_ + 1);
    p.Row = cell / G().Width;
    p.Rows = G().Height;
    p.Done = (done_ * work + layers_.WorkBefore[cell]) / (p.Passes * work);
    if (!doneAtStart_) doneAtStart_ = p.Done;
    p.DoneAtStart = *doneAtStart_;
    return options_.KeepAlive(p);
  }

  template <class T>
  PassAnswer RunPass(const std::vector<Modulus>& moduli, const std::vector<Congruence>& found,
                     const CheckpointState* resume) {
    const Grid& g = G();
    const int lanes = static_cast<int>(moduli.size());
    std::vector<T> words;
    for (const Modulus m : moduli) words.push_back(static_cast<T>(m));  // the word's top, 2^32 or 2^64, as 0
    const ResidueLanes<T> arith(words);
    const std::uint64_t stateBytes = sizeof(T) * static_cast<std::uint64_t>(lanes);
    MappedBytes first(States() * stateBytes);
    MappedBytes second(States() * stateBytes);
    T* cur = static_cast<T*>(first.Data());
    T* next = static_cast<T*>(second.Data());
    int start = 0;
    const LayerIndex* index = &plans_.Index(0, ReadingFor(g, 0));
    if (resume) {
      checkpoint_->LoadLayer(*resume, cur);
      start = resume->Cell;
      index = &plans_.Index(start, static_cast<Reading>(resume->Reading));
    } else {
      // Before the first cell: the one state, reached in one way.
      for (int l = 0; l < lanes; ++l) cur[l] = 1;
    }
    lastSave_ = Clock::now();
    for (int cell = start; cell < g.Cells(); ++cell) {
      if (Stop(cell)) return PassAnswer{{}, true};
      const Reading reading = ReadingFor(g, cell);
      if (reading != index->Order()) {
        RunReorder(plans_.Reorder(cell, index->Order(), reading), lanes, cur, next, workers_);
        std::swap(cur, next);
      }
      RunForward(plans_.Step(cell), arith, cur, next, workers_);
      std::swap(cur, next);
      index = &plans_.Index(cell + 1, reading);
      if ((cell + 1) % g.Width == 0 && cell + 1 < g.Cells() && checkpoint_) {
        CheckpointState state;
        state.Found = found;
        state.PassesDone = done_;
        state.Pass = moduli;
        state.Cell = cell + 1;
        state.Reading = static_cast<int>(reading);
        state.WordBytes = sizeof(T);
        state.LayerBytes = index->Size() * stateBytes;
        MaybeSave(state, cur);
      }
    }
    const T* last = cur + index->Rank(plans_.Rules().Finished()) * static_cast<std::uint64_t>(lanes);
    return PassAnswer{std::vector<std::uint64_t>(last, last + lanes), false};
  }

  // A checkpoint at this row's end, unless the last one is too recent for
  // the time a checkpoint takes: writing them costs at most about a
  // twentieth of the count.
  void MaybeSave(const CheckpointState& state, const void* layer) {
    const Clock::time_point now = Clock::now();
    const double least =
        options_.CheckpointSeconds >= 0 ? options_.CheckpointSeconds : kWorkPerCheckpoint * lastWrite_;
    if (std::chrono::duration<double>(now - lastSave_).count() < least) return;
    checkpoint_->Save(state, layer);
    lastSave_ = Clock::now();
    lastWrite_ = std::chrono::duration<double>(lastSave_ - now).count();
  }

  int rows_;
  int columns_;
  GridPlans plans_;
  Grid grid_;
  CountOptions options_;
  Workers workers_;
  GridLayers layers_;
  std::optional<CountCheckpoint> checkpoint_;
  std::uint64_t budget_ = 0;
  std::uint64_t least_ = 0;
  int passes_ = 1;
  int done_ = 0;
  std::optional<double> doneAtStart_;
  Clock::time_point lastSave_;
  double lastWrite_ = 0;
};

// Runs f(counter), turning an allocation that failed on the way into the
// program's error.
template <class F>
auto Counting(int rows, int columns, const CountOptions& options, std::optional<Modulus> job, F&& f) {
  std::unique_ptr<Counter> counter;
  try {
    counter = std::make_unique<Counter>(rows, columns, options, job);
    return f(*counter);
  } catch (const std::bad_alloc&) {
    if (counter) counter->OutOfMemory();
    throw Exception("Counting %1 ran out of memory.", SizeText(rows, columns));
  }
}

bool Has(const std::vector<Congruence>& found, Modulus m) {
  return std::any_of(found.begin(), found.end(), [m](const Congruence& c) { return c.M == m; });
}

// Counts until the residues fix the count: the moduli of the plan, in
// passes of as many as fit, after the pass a checkpoint stopped in. Should
// the count not lie below its bound after all, the bound grows and more
// moduli follow.
ExactCount CountWith(Counter& counter, int rows, int columns, const CountOptions& options) {
  ExactCount result;
  result.MaxStates = counter.States();
  ExactCount stopped;
  stopped.Stopped = true;
  int bound = options.BoundBits != 0 ? options.BoundBits : CountBoundBits(rows, columns);
  CheckpointState saved;
  std::vector<Congruence> found;
  std::optional<CheckpointState> resume;
  if (counter.LoadCheckpoint(saved)) {
    result.Resumed = true;
    counter.PassesBefore(saved.PassesDone);
    found = saved.Found;
    if (!saved.Pass.empty()) resume = saved;
  }
  counter.Prepare(4);
  result.LeastBytes = counter.LeastBytes();
  const int fit = counter.LanesThatFit(4);
  // A pass the memory no longer holds starts over with what fits.
  if (resume && (static_cast<int>(resume->Pass.size()) > counter.LanesThatFit(resume->WordBytes) ||
                 resume->WordBytes != 4))
    resume.reset();
  for (;;) {
    std::vector<Modulus> rest;
    for (const Modulus m : ModuliFor(bound + kCheckBits))
      if (!Has(found, m) && !(resume && std::count(resume->Pass.begin(), resume->Pass.end(), m) > 0))
        rest.push_back(m);
    const std::vector<int> passes = SplitIntoPasses(static_cast<int>(rest.size()), fit);
    counter.PlanPasses(static_cast<int>(passes.size()) + (resume ? 1 : 0));
    auto run = [&](const std::vector<Modulus>& moduli, const CheckpointState* from) {
      const Counter::PassAnswer answer = counter.Pass(moduli, found, from);
      if (answer.Stopped) return false;
      for (std::size_t i = 0; i < moduli.size(); ++i) found.push_back(Congruence{moduli[i], answer.Residues[i]});
      counter.SaveBetweenPasses(found);
      return true;
    };
    if (resume) {
      const CheckpointState from = *resume;
      resume.reset();
      if (!run(from.Pass, &from)) return stopped;
    }
    std::size_t at = 0;
    for (const int lanes : passes) {
      const std::vector<Modulus> moduli(rest.begin() + at, rest.begin() + at + lanes);
      at += lanes;
      if (!run(moduli, nullptr)) return stopped;
    }
    const JoinedCount joined = JoinCount(found, bound);
    if (joined.Result == JoinedCount::kFixed) {
      result.Paths = joined.Count;
      result.Check = CountCheck{static_cast<int>(found.size()), bound, joined.LcmBits - 1 - bound};
      break;
    }
    // Past its bound: a bound too low, or a fault. Never a wrong count.
    if (joined.Result == JoinedCount::kPastBound) bound += std::max(kCheckBits, bound / 8);
  }
  result.Passes = counter.Passes();
  counter.RemoveCheckpoint();
  return result;
}

// Up to `most` moduli as a list: "4294967296, 4294967291 and 4294967279",
// "…, 4294967279 and 7 more".
std::string ModuliList(const std::vector<Modulus>& moduli, std::size_t most) {
  std::string text;
  const std::size_t shown = std::min(moduli.size(), most);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) text += i + 1 == moduli.size() ? " and " : ", ";
    text += ModulusText(moduli[i]);
  }
  if (shown < moduli.size()) text += " and " + std::to_string(moduli.size() - shown) + " more";
  return text;
}

}  // namespace

std::uint64_t FrontierPlanBytes(std::uint64_t states) { return WithSlack(EstimatedPlanBytes(states)); }

int CountBoundBits(int rows, int columns) {
  const double w = rows, h = columns;
  return std::max(8, static_cast<int>(std::ceil(0.56 * w * h - 0.4 * (w + h))));
}

CountPlan PlanCount(int rows, int columns, const CountOptions& options) {
  GridPlans plans(CheckedRules(rows, columns));
  CountPlan plan;
  plan.States = LayersOf(plans).Largest;
  plan.BoundBits = options.BoundBits != 0 ? options.BoundBits : CountBoundBits(rows, columns);
  plan.Moduli = ModuliFor(plan.BoundBits + kCheckBits);
  plan.LaneBytes = 2 * plan.States * 4;
  plan.PlanBytes = FrontierPlanBytes(plan.States);
  plan.Budget = options.MemoryLimit != 0 ? options.MemoryLimit : AvailableMemory();
  if (plan.Bytes(1) > plan.Budget) return plan;
  const std::uint64_t room = std::min(plan.Budget - plan.PlanBytes, std::max(kPassBytes, plan.LaneBytes));
  const int fit = static_cast<int>(std::clamp<std::uint64_t>(room / plan.LaneBytes, 1, kMostLaneBytes / 4));
  plan.Passes = SplitIntoPasses(static_cast<int>(plan.Moduli.size()), fit);
  return plan;
}

ExactCount CountPathsExactly(int rows, int columns, const CountOptions& options) {
  return Counting(rows, columns, options, std::nullopt,
                  [&](Counter& counter) { return CountWith(counter, rows, columns, options); });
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
  return Counting(rows, columns, options, m, [&](Counter& counter) {
    ResidueCount result;
    result.MaxStates = counter.States();
    CheckpointState saved;
    std::optional<CheckpointState> resume;
    if (counter.LoadCheckpoint(saved)) {
      result.Resumed = true;
      for (const Congruence& c : saved.Found)
        if (c.M == m) {
          result.Residue = c.Residue;
          counter.RemoveCheckpoint();
          return result;
        }
      if (saved.Pass == std::vector<Modulus>{m}) resume = saved;
    }
    const int word = IsSmallModulus(m) ? 4 : 8;
    counter.Prepare(word);
    const Counter::PassAnswer answer = counter.Pass({m}, {}, resume ? &*resume : nullptr);
    result.Stopped = answer.Stopped;
    if (answer.Stopped) return result;
    result.Residue = answer.Residues[0];
    counter.RemoveCheckpoint();
    return result;
  });
}

JoinedJobs CountFromResidues(int rows, int columns, const std::vector<Congruence>& residues) {
  CheckedRules(rows, columns);
  if (residues.empty()) throw Exception("There are no residues to combine.");
  const int bound = CountBoundBits(rows, columns);
  const JoinedCount joined = JoinCount(residues, bound);
  const std::string grid = SizeText(rows, columns);
  if (joined.Result == JoinedCount::kFixed)
    return JoinedJobs{joined.Count,
                      CountCheck{static_cast<int>(residues.size()), bound, joined.LcmBits - 1 - bound}};
  std::vector<Modulus> missing;
  for (const Modulus m : ModuliFor(bound + kCheckBits))
    if (!Has(residues, m)) missing.push_back(m);
  if (joined.Result == JoinedCount::kTooFew)
    throw Exception(
        "The residues cannot fix the count of %1 yet: their moduli's product, %2, is below 2^%3, the bound 2^%4 on "
        "the count with %5 bits to check it; of the moduli zenkora-cli %6 %7 --moduli proposes, these have no "
        "residue: %8.",
        grid, GroupDigits(joined.Lcm), bound + kCheckBits, bound, kCheckBits, rows, columns,
        missing.empty() ? std::string("none") : ModuliList(missing, 12));
  throw Exception(
      "The residues of %1 join into a number past the bound 2^%2 on its count: a residue is wrong, or the count "
      "needs more moduli than zenkora-cli %3 %4 --moduli proposes.",
      grid, bound, rows, columns);
}

}  // namespace zenkora
