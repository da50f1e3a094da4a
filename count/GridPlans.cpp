#include "count/GridPlans.h"

#include <algorithm>

namespace zenkora::frontier {
namespace {

bool SameRule(const CellRule& a, const CellRule& b) {
  return a.Column == b.Column && a.Down == b.Down && a.Right == b.Right && a.MaySkip == b.MaySkip &&
         a.RowEnd == b.RowEnd && a.Mask == b.Mask;
}

}  // namespace

const LayerIndex& GridPlans::Index(int cell, Reading reading) {
  const LayerShape shape = ShapeBefore(grid_, cell);
  for (const IndexEntry& e : indexes_)
    if (e.Order == reading && e.Shape == shape) return *e.Index;
  indexes_.push_back(IndexEntry{shape, reading, std::make_unique<LayerIndex>(shape, reading)});
  return *indexes_.back().Index;
}

const StepPlan& GridPlans::Step(int cell) {
  const Reading reading = ReadingFor(grid_, cell);
  const CellRule rule = RuleOf(grid_, cell);
  const LayerIndex& in = Index(cell, reading);
  const LayerIndex& out = Index(cell + 1, reading);
  for (const StepEntry& e : steps_)
    if (e.Order == reading && SameRule(e.Rule, rule) && e.In == in.Shape() && e.Out == out.Shape())
      return *e.Plan;
  steps_.push_back(StepEntry{rule, in.Shape(), out.Shape(), reading,
                             std::make_unique<StepPlan>(PlanStep(grid_, cell, in, out))});
  return *steps_.back().Plan;
}

const ReorderPlan& GridPlans::Reorder(int cell, Reading from, Reading to) {
  const LayerShape shape = ShapeBefore(grid_, cell);
  for (const ReorderEntry& e : reorders_)
    if (e.From == from && e.Shape == shape) return *e.Plan;
  reorders_.push_back(ReorderEntry{
      shape, from, std::make_unique<ReorderPlan>(PlanReorder(Index(cell, from), Index(cell, to)))});
  return *reorders_.back().Plan;
}

}  // namespace zenkora::frontier
