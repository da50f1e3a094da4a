/*
 * Carries 128-bit path counts over the grid one cell at a time, forwards from the root or
 * backwards from the finished word, and multiplies two such layers together across a cell. A
 * layer's numbers are found by rank, and ranks depend on the reading, so a layer has to be in a
 * cell's reading before it is stepped or joined there; Reordered converts it. Plans are looked up
 * on first use and remembered by pointer. Layer arrays circulate through a spare list, so a new
 * layer starts with old contents.
 */
#include "count/LayerSweep.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "search/Fatal.h"

namespace zenkora::frontier {
namespace {

// Words from one state's number to the next: a rank is multiplied by this to find its place in an
// array.
constexpr int kStride = WideNumbers::Stride();

// Below this many states a layer's step takes microseconds, less than
// waking a second thread would.
constexpr std::uint64_t kSharedStates = 1 << 15;

// The loop includes the layer after the last cell, hence the <=. Only one reading is measured, so
// arrays of this size rely on the other reading numbering no more states.
std::uint64_t LargestLayer(GridPlans& plans) {
  std::uint64_t largest = 1;
  for (int cell = 0; cell <= plans.G().Cells(); ++cell)
    largest = std::max(largest, plans.Index(cell, Reading::LeftFirst).Size());
  return largest;
}

// The low word comes first: the words 5, 1 read as 2^64 + 5.
PathCount WideAt(const std::uint64_t* s) { return (PathCount{s[1]} << 64) | s[0]; }

}  // namespace

// Members are initialised in the order the header declares them: largest_ needs plans_, and
// workers_ needs largest_. A grid of n cells has n steps but n + 1 layers, hence the longer
// tables.
LayerSweep::LayerSweep(PathRules rules, int threads)
    : plans_(std::move(rules)),
      largest_(LargestLayer(plans_)),
      workers_(largest_ < kSharedStates ? 1 : threads),
      steps_(plans_.G().Cells(), nullptr),
      indexes_(plans_.G().Cells() + 1, {nullptr, nullptr}),
      reorders_(plans_.G().Cells() + 1, {nullptr, nullptr}) {}

// The address is kept as long as the sweep, so plans_ must not move a plan it has handed out. The
// table has no lock; Join calls this before its threads start.
const StepPlan& LayerSweep::StepAt(int cell) {
  if (!steps_[cell]) steps_[cell] = &plans_.Step(cell);
  return *steps_[cell];
}

const LayerIndex& LayerSweep::IndexAt(int cell, Reading order) {
  const LayerIndex*& index = indexes_[cell][order == Reading::LeftFirst ? 0 : 1];
  if (!index) index = &plans_.Index(cell, order);
  return *index;
}

const ReorderPlan& LayerSweep::ReorderAt(int cell, Reading from) {
  const ReorderPlan*& plan = reorders_[cell][from == Reading::LeftFirst ? 0 : 1];
  if (!plan)
    plan = &plans_.Reorder(cell, from, from == Reading::LeftFirst ? Reading::RightFirst : Reading::LeftFirst);
  return *plan;
}

WideLayerPtr LayerSweep::NewLayer() {
  // Every array has room for the largest layer, so any spare one fits any cell. Cell and Order are
  // stale too, and callers set both.
  if (!spare_.empty()) {
    WideLayerPtr layer = std::move(spare_.back());
    spare_.pop_back();
    return layer;
  }
  auto layer = std::make_unique<WideLayer>();
  layer->Numbers = LayerArray(largest_ * kStride);
  return layer;
}

void LayerSweep::Recycle(WideLayerPtr layer) {
  // Null is accepted, so a loop can hand back the previous layer before it has one.
  if (layer) spare_.push_back(std::move(layer));
}

WideLayerPtr LayerSweep::Root() {
  WideLayerPtr layer = NewLayer();
  layer->Cell = 0;
  layer->Order = ReadingFor(G(), 0);
  const LayerIndex& index = IndexAt(0, layer->Order);
  // Clears only the states this layer numbers; words past them may still hold old values.
  std::memset(layer->Numbers.Data(), 0, sizeof(std::uint64_t) * kStride * index.Size());
  std::uint64_t rank = 0;
  // Find sets rank inside the check, so the condition has to be evaluated in every build.
  ZENKORA_CHECK(index.Find(plans_.Rules().Root(), rank), "the root is no state of the first layer");
  layer->Numbers.Data()[rank * kStride] = 1;
  return layer;
}

WideLayerPtr LayerSweep::Finished() {
  const int cells = G().Cells();
  WideLayerPtr layer = NewLayer();
  layer->Cell = cells;
  // No cell follows the last one, so this layer takes the last cell's reading, which the first
  // Backward step requires.
  layer->Order = ReadingFor(G(), cells - 1);
  const LayerIndex& index = IndexAt(cells, layer->Order);
  std::memset(layer->Numbers.Data(), 0, sizeof(std::uint64_t) * kStride * index.Size());
  std::uint64_t rank = 0;
  // Rules that no path can meet leave the last layer without the finished
  // word: every number stays 0.
  if (index.Find(plans_.Rules().Finished(), rank)) layer->Numbers.Data()[rank * kStride] = 1;
  return layer;
}

WideLayerPtr LayerSweep::Forward(const WideLayer& in, std::uint32_t allowed) {
  ZENKORA_CHECK(in.Order == ReadingFor(G(), in.Cell), "a layer stepped in another cell's reading");
  WideLayerPtr out = NewLayer();
  out->Cell = in.Cell + 1;
  out->Order = in.Order;
  RunForward(StepAt(in.Cell), WideNumbers{}, in.Numbers.Data(), out->Numbers.Data(), workers_, allowed);
  return out;
}

WideLayerPtr LayerSweep::Backward(const WideLayer& out, std::uint32_t allowed) {
  // A layer lies before its Cell, so stepping back from layer 9 crosses cell 8.
  const int cell = out.Cell - 1;
  ZENKORA_CHECK(out.Order == ReadingFor(G(), cell), "a layer stepped back in another cell's reading");
  WideLayerPtr in = NewLayer();
  in->Cell = cell;
  in->Order = out.Order;
  RunBackward(StepAt(cell), WideNumbers{}, out.Numbers.Data(), in->Numbers.Data(), workers_, allowed);
  return in;
}

WideLayerPtr LayerSweep::Reordered(const WideLayer& layer, Reading order) {
  // On null the caller still owns its layer and goes on using it.
  if (layer.Order == order) return nullptr;
  WideLayerPtr moved = NewLayer();
  moved->Cell = layer.Cell;
  moved->Order = order;
  RunReorder(ReorderAt(layer.Cell, layer.Order), kStride, layer.Numbers.Data(),
             moved->Numbers.Data(), workers_);
  return moved;
}

PathCount LayerSweep::Join(const WideLayer& before, int cell, std::uint32_t allowed, const WideLayer& after) {
  const Reading reading = ReadingFor(G(), cell);
  ZENKORA_CHECK(before.Cell == cell && after.Cell == cell + 1 && before.Order == reading && after.Order == reading,
                "a join of layers that do not meet at its cell");
  const StepPlan& plan = StepAt(cell);
  const std::uint64_t* in = before.Numbers.Data();
  const std::uint64_t* out = after.Numbers.Data();
  // Products wrap modulo 2^128, as the sums do.
  auto dot = [](const std::uint64_t* a, const std::uint64_t* b, std::uint64_t n) {
    PathCount sum = 0;
    for (std::uint64_t i = 0; i < n; ++i) sum += WideAt(a + i * kStride) * WideAt(b + i * kStride);
    return sum;
  };
  // Each thread adds into its own sum and stores it once in its own slot. Wrapping addition gives
  // the same total whichever thread takes which links.
  std::vector<PathCount> sums(workers_.Count(), 0);
  std::atomic<std::size_t> next{0};
  constexpr std::size_t kChunk = 64;
  workers_.Run([&](int t) {
    PathCount sum = 0;
    for (;;) {
      // Each claim takes the next 64 links. With 150 links the chunks start at 0, 64 and 128, the
      // last stops at 150, and a claim of 192 ends the loop.
      const std::size_t first = next.fetch_add(kChunk);
      if (first >= plan.Links.size()) break;
      const std::size_t last = std::min(first + kChunk, plan.Links.size());
      for (std::size_t k = first; k < last; ++k) {
        const Link& l = plan.Links[k];
        if (!Allowed(l, allowed)) continue;
        const std::uint64_t* src = in + plan.InRuns[l.In].First * kStride;
        const std::uint64_t* dst = out + plan.OutRuns[l.Out].First * kStride;
        // Without a permutation the two runs match state for state; otherwise each piece pairs
        // stretches at offsets from the runs' starts.
        if (l.Perm < 0) {
          sum += dot(src, dst, plan.InRuns[l.In].Length);
        } else {
          for (const Piece& p : plan.Pieces[l.Perm])
            sum += dot(src + std::uint64_t{p.From} * kStride, dst + std::uint64_t{p.To} * kStride, p.Length);
        }
      }
    }
    sums[t] = sum;
  });
  PathCount total = 0;
  for (const PathCount s : sums) total += s;
  return total;
}

PathCount LayerSweep::At(const WideLayer& layer, Word w) {
  std::uint64_t rank = 0;
  if (!IndexAt(layer.Cell, layer.Order).Find(w, rank)) return 0;
  return WideAt(layer.Numbers.Data() + rank * kStride);
}

}  // namespace zenkora::frontier
