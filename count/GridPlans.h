// The indexes and step plans of one set of rules' cells. Rows between the
// first and the last repeat the row two above them, so most plans are made
// once and reused row after row.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "count/FrontierLayer.h"
#include "count/FrontierStep.h"
#include "count/PathRules.h"

namespace zenkora::frontier {

class GridPlans {
 public:
  // Plans for going forwards only leave out what going backwards needs
  // (StepPlan::ByIn, InStarts): a count's largest plans shrink by a quarter.
  explicit GridPlans(PathRules rules, bool backwards = true) : rules_(std::move(rules)), backwards_(backwards) {}

  const PathRules& Rules() const { return rules_; }
  const Grid& G() const { return rules_.G(); }
  // The layer before `cell` (0..Cells()) in a reading.
  const LayerIndex& Index(int cell, Reading reading);
  // The step over `cell`, in the reading ReadingFor gives it.
  const StepPlan& Step(int cell);
  // The layer before `cell` from one reading into the other.
  const ReorderPlan& Reorder(int cell, Reading from, Reading to);

 private:
  struct IndexEntry {
    LayerShape Shape;
    Reading Order;
    std::unique_ptr<LayerIndex> Index;
  };
  struct StepEntry {
    CellRule Rule;
    LayerShape In;
    LayerShape Out;
    Reading Order;
    std::unique_ptr<StepPlan> Plan;
  };
  struct ReorderEntry {
    LayerShape Shape;
    Reading From;
    std::unique_ptr<ReorderPlan> Plan;
  };

  PathRules rules_;
  bool backwards_ = true;
  std::vector<IndexEntry> indexes_;
  std::vector<StepEntry> steps_;
  std::vector<ReorderEntry> reorders_;
};

}  // namespace zenkora::frontier
