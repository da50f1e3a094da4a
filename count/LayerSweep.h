// Exact numbers for the layers of one set of rules, worked out forwards (the
// ways to reach each state from the first cell) or backwards (the ways to
// finish from it), with some cells' successors narrowed to allowed tags, and
// two such layers joined across a cell: the number of whole paths through
// the states of both. A path's completions are such a join.
//
// The numbers are 128-bit and wrap: residues modulo 2^128, like the
// counter's residues modulo 2^64, and exact for every answer below 2^128,
// which every count of a grid up to 16 x 16 is (16 x 16 has fewer than
// 2^122 paths), whatever the partial sums of states that lead nowhere do on
// the way.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "count/FrontierCount.h"
#include "count/FrontierRun.h"
#include "count/GridPlans.h"

namespace zenkora::frontier {

// The numbers of the states before Cell, numbered in the reading Order, two
// words a state; sized for the largest layer of its rules.
struct WideLayer {
  int Cell = 0;
  Reading Order = Reading::LeftFirst;
  LayerArray Numbers;
};
using WideLayerPtr = std::unique_ptr<WideLayer>;

class LayerSweep {
 public:
  // threads 0: as many as cores, where the layers are large enough to share
  // out; small layers are worked on this thread alone.
  LayerSweep(PathRules rules, int threads);

  GridPlans& Plans() { return plans_; }
  const Grid& G() const { return plans_.G(); }
  std::uint64_t Largest() const { return largest_; }

  // A layer's array, from those given back or new; its numbers are not
  // cleared.
  WideLayerPtr NewLayer();
  // Gives a layer's array back for NewLayer to hand out again.
  void Recycle(WideLayerPtr layer);

  // The layer before the first cell, holding the root's one way, and the
  // layer after the last, holding the finished word's.
  WideLayerPtr Root();
  WideLayerPtr Finished();

  // The layer after `in`'s cell, by the successors that `allowed` holds.
  // REQUIRES: in.Order is ReadingFor its cell.
  WideLayerPtr Forward(const WideLayer& in, std::uint32_t allowed);
  // The layer before `out`'s cell's predecessor (out.Cell - 1), by the
  // successors of that cell that `allowed` holds. REQUIRES: out.Order is
  // ReadingFor that cell.
  WideLayerPtr Backward(const WideLayer& out, std::uint32_t allowed);
  // The same layer in the other reading; null when it is in `order`
  // already.
  WideLayerPtr Reordered(const WideLayer& layer, Reading order);
  // The ways through cell `cell` by the successors that `allowed` holds:
  // the sum over them of before's number times after's. REQUIRES: before is
  // the layer before the cell and after the one after it, both in the
  // cell's reading.
  PathCount Join(const WideLayer& before, int cell, std::uint32_t allowed, const WideLayer& after);
  // The states a layer numbers.
  std::uint64_t States(const WideLayer& layer) { return IndexAt(layer.Cell, layer.Order).Size(); }
  // The number a layer holds for a word; 0 for a word it does not hold.
  PathCount At(const WideLayer& layer, Word w);

 private:
  // The plans of each cell, found once: a walk steps over the same cells
  // again and again.
  const StepPlan& StepAt(int cell);
  const LayerIndex& IndexAt(int cell, Reading order);
  const ReorderPlan& ReorderAt(int cell, Reading from);

  GridPlans plans_;
  std::uint64_t largest_ = 0;
  Workers workers_;
  std::vector<WideLayerPtr> spare_;
  std::vector<const StepPlan*> steps_;
  std::vector<std::array<const LayerIndex*, 2>> indexes_;
  std::vector<std::array<const ReorderPlan*, 2>> reorders_;
};

}  // namespace zenkora::frontier
