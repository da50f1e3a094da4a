#include "count/PathRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "count/FrontierCount.h"
#include "count/FrontierRun.h"
#include "count/GridPlans.h"

namespace zenkora::frontier {
namespace {

// A plain depth-first walk, independent of the frontier program: the paths
// from (x, y) to the bottom-right cell through the cells not removed,
// covering all of them, or all but one when both sides are even.
std::uint64_t Walked(int rows, int columns, int x, int y, const std::vector<bool>& removed) {
  std::vector<bool> seen(removed);
  int free = 0;
  for (bool r : removed) free += r ? 0 : 1;
  const int cells = free - (rows % 2 == 0 && columns % 2 == 0 ? 1 : 0);
  std::uint64_t paths = 0;
  auto walk = [&](auto&& self, int cx, int cy, int taken) -> void {
    if (cx == columns - 1 && cy == rows - 1) {
      if (taken == cells) ++paths;
      return;
    }
    static constexpr int kDx[] = {1, 0, -1, 0};
    static constexpr int kDy[] = {0, 1, 0, -1};
    for (int d = 0; d < 4; ++d) {
      const int nx = cx + kDx[d], ny = cy + kDy[d];
      if (nx < 0 || ny < 0 || nx >= columns || ny >= rows || seen[ny * columns + nx]) continue;
      seen[ny * columns + nx] = true;
      self(self, nx, ny, taken + 1);
      seen[ny * columns + nx] = false;
    }
  };
  seen[y * columns + x] = true;
  walk(walk, x, y, 1);
  return paths;
}

// The engine run forward over every cell of the rules, in 128-bit numbers.
PathCount Swept(const PathRules& rules) {
  GridPlans plans(rules);
  Workers workers(1);
  const Grid& g = rules.G();
  std::uint64_t largest = 1;
  for (int cell = 0; cell <= g.Cells(); ++cell)
    largest = std::max(largest, plans.Index(cell, Reading::LeftFirst).Size());
  const WideNumbers wide;
  std::vector<std::uint64_t> a(largest * wide.Stride()), b(largest * wide.Stride());
  std::uint64_t* cur = a.data();
  std::uint64_t* next = b.data();
  const LayerIndex* index = &plans.Index(0, ReadingFor(g, 0));
  cur[index->Rank(rules.Root()) * wide.Stride()] = 1;
  for (int cell = 0; cell < g.Cells(); ++cell) {
    const Reading reading = ReadingFor(g, cell);
    if (reading != index->Order()) {
      RunReorder(plans.Reorder(cell, index->Order(), reading), wide.Stride(), cur, next, workers);
      std::swap(cur, next);
    }
    RunForward(plans.Step(cell), wide, cur, next, workers);
    std::swap(cur, next);
    index = &plans.Index(cell + 1, reading);
  }
  std::uint64_t rank = 0;
  if (!index->Find(rules.Finished(), rank)) return 0;
  return wide.Load(cur + rank * wide.Stride());
}

TEST(PathRulesTest, PathsFromAnyCellThroughTheCellsLeftAgreeWithAPlainWalk) {
  // Starts on the border and inside, where fragments can wrap around the
  // free end; a few cells removed or none; both orientations, and grids of
  // even sides, which leave one cell out.
  const std::pair<int, int> kSizes[] = {{1, 6}, {6, 1}, {2, 5}, {3, 3}, {3, 5}, {5, 3}, {4, 4},
                                        {4, 5}, {5, 4}, {5, 5}, {4, 6}, {6, 4}, {3, 7}, {5, 6}};
  std::mt19937 rng(2024);
  int nonzero = 0;
  for (auto [rows, columns] : kSizes) {
    for (int round = 0; round < 12; ++round) {
      const int cells = rows * columns;
      std::vector<bool> removed(cells, false);
      // Every third round removes nothing, the others about one cell in six.
      if (round % 3 != 0)
        for (int k = 0; k + 1 < cells; ++k) removed[k] = rng() % 6 == 0;
      int start = static_cast<int>(rng() % (cells - 1));
      if (round == 0) start = 0;
      removed[start] = false;
      removed[cells - 1] = false;
      const int x = start % columns, y = start / columns;
      SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns) + " from " + std::to_string(x) + "," +
                   std::to_string(y) + " round " + std::to_string(round));
      const std::uint64_t expected = Walked(rows, columns, x, y, removed);
      EXPECT_EQ(Swept(PathRules::From(rows, columns, x, y, removed)), PathCount{expected});
      nonzero += expected > 0 ? 1 : 0;
    }
  }
  // The cases are not all empty ones.
  EXPECT_GT(nonzero, 40);
}

TEST(PathRulesTest, TheRulesOfTheSearchesCountWhatTheCounterCounts) {
  for (auto [rows, columns] : {std::pair{1, 1}, {1, 4}, {4, 1}, {2, 2}, {3, 4}, {6, 6}, {7, 5}, {8, 8}}) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
    EXPECT_EQ(Swept(PathRules::Corner(rows, columns)), CountPaths(rows, columns).Paths);
  }
}

}  // namespace
}  // namespace zenkora::frontier
