// The exact totals of grids, for the caption and the count command: a
// grid that is quick to count is counted at once, a wider one on a thread
// beside the window, and the last total is remembered. No window here.
#pragma once

#include <optional>

#include "app/totals/TotalCount.h"
#include "search/Config.h"

namespace zenkora {

class GridTotals {
 public:
  // What is known of a grid's total: a count's result, or that it is being
  // counted beside (Arrived() brings the total).
  struct Total : TotalCount::Result {
    bool counting = false;
  };

  explicit GridTotals(TotalSource source) : source_(std::move(source)) {}

  // Where totals come from; forgets the total remembered and gives up a
  // count going on. Without a source there are no totals.
  void SetSource(TotalSource source);
  bool HasSource() const { return static_cast<bool>(source_); }

  // Grids whose narrower side is at most this are counted at once, being
  // quick to count; wider ones beside.
  int QuickCountSide = kQuickCountSide;

  // The total of rows x columns as far as it can be had now: the one
  // remembered, one counted at once, or none yet while it is counted
  // beside (counting; a count beside for an earlier grid is given up).
  Total Ask(int rows, int columns);
  // The count beside, once it has ended (remembered as well): nothing
  // until then, and nothing after it was taken or given up.
  std::optional<Total> Arrived();
  // A count beside is going on, and how far it has got.
  bool Counting() const { return beside_.Pending(); }
  std::optional<CountProgress> Progress() const { return beside_.Progress(); }
  void GiveUp() { beside_.Cancel(); }
  // A total learnt otherwise, by a sampler that weighed the grid.
  void Remember(int rows, int columns, PathCount total);

 private:
  TotalSource source_;
  TotalCount beside_;
  std::optional<Total> known_;
};

}  // namespace zenkora
