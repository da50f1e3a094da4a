/*
 * Builds layer indexes, step plans and reorder plans on first request, then returns the stored one
 * for later cells that match it. Step and Reorder fetch their layers through Index, so they may
 * add indexes too.
 */
#include "count/GridPlans.h"

namespace zenkora::frontier {

const LayerIndex& GridPlans::Index(int cell, Reading reading) {
  const LayerShape shape = rules_.ShapeBefore(cell);
  for (const IndexEntry& e : indexes_)
    if (e.Order == reading && e.Shape == shape) return *e.Index;
  indexes_.push_back(IndexEntry{shape, reading, std::make_unique<LayerIndex>(shape, reading)});
  return *indexes_.back().Index;
}

const StepPlan& GridPlans::Step(int cell) {
  const Reading reading = ReadingFor(G(), cell);
  const CellRule& rule = rules_.Rule(cell);
  // This reference survives the next call growing indexes_: the vector moves the owning pointers,
  // not the LayerIndex objects.
  const LayerIndex& in = Index(cell, reading);
  const LayerIndex& out = Index(cell + 1, reading);
  for (const StepEntry& e : steps_)
    if (e.Order == reading && e.Rule == rule && e.In == in.Shape() && e.Out == out.Shape())
      return *e.Plan;
  auto plan = std::make_unique<StepPlan>(PlanStep(rules_, cell, in, out));
  // Swapping with an empty temporary gives the memory back, where clear() would keep the capacity.
  if (!backwards_) {
    std::vector<Link>().swap(plan->ByIn);
    std::vector<std::uint32_t>().swap(plan->InStarts);
  }
  steps_.push_back(StepEntry{rule, in.Shape(), out.Shape(), reading, std::move(plan)});
  return *steps_.back().Plan;
}

const ReorderPlan& GridPlans::Reorder(int cell, Reading from, Reading to) {
  const LayerShape shape = rules_.ShapeBefore(cell);
  // The key leaves out `to`, since PlanReorder takes it to be the reading opposite `from`.
  for (const ReorderEntry& e : reorders_)
    if (e.From == from && e.Shape == shape) return *e.Plan;
  reorders_.push_back(ReorderEntry{
      shape, from, std::make_unique<ReorderPlan>(PlanReorder(Index(cell, from), Index(cell, to)))});
  return *reorders_.back().Plan;
}

}  // namespace zenkora::frontier
