#include "count/FrontierLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "count/FrontierStep.h"

namespace zenkora::frontier {
namespace {

// Every word a frontier of this width can spell: each position a plug or
// none, and the flag.
std::vector<Word> AllWords(int width) {
  std::vector<Word> words{0, kSkipBit};
  for (int p = 0; p <= width; ++p) {
    std::vector<Word> longer;
    for (Word w : words)
      for (int plug = 0; plug < 3; ++plug) longer.push_back(WithPlug(w, p, plug));
    words.swap(longer);
  }
  return words;
}

// The words a layer holds in a reading, in the order of their slots,
// found by sorting rather than by counting.
std::vector<Word> SortedStates(const LayerIndex& ix, const std::vector<Word>& all) {
  std::vector<std::pair<std::vector<int>, Word>> keyed;
  for (Word w : all) {
    if (!ix.Contains(w)) continue;
    std::vector<int> key;
    for (int t = 0; t < ix.Slots(); ++t) key.push_back(ix.SymbolAt(w, t));
    keyed.emplace_back(key, w);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<Word> states;
  for (const auto& k : keyed) states.push_back(k.second);
  return states;
}

TEST(LayerIndexTest, StatesAreNumberedInTheOrderOfTheirSlotsWithoutGaps) {
  for (auto [rows, columns] : {std::pair{5, 6}, {6, 6}, {7, 5}, {4, 9}}) {
    const Grid g = MakeGrid(rows, columns);
    const std::vector<Word> all = AllWords(g.Width);
    for (int cell = 0; cell <= g.Cells(); ++cell)
      for (Reading reading : {Reading::LeftFirst, Reading::RightFirst}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns) + " cell " + std::to_string(cell));
        const LayerIndex ix(ShapeBefore(g, cell), reading);
        const std::vector<Word> states = SortedStates(ix, all);
        ASSERT_EQ(ix.Size(), states.size());
        for (std::size_t i = 0; i < states.size(); ++i) ASSERT_EQ(ix.Rank(states[i]), i);
      }
  }
}

TEST(LayerIndexTest, EveryStepLeadsFromAStateToAStateOfTheNextLayer) {
  // The layers hold what a path can reach, so a cell's successors never
  // fall outside them (but past the end cell, where a frontier with open
  // pieces is no finished path).
  for (auto [rows, columns] : {std::pair{5, 6}, {6, 6}, {7, 5}, {1, 4}, {2, 5}}) {
    const Grid g = MakeGrid(rows, columns);
    const std::vector<Word> all = AllWords(g.Width);
    for (int cell = 0; cell + 1 < g.Cells(); ++cell) {
      const LayerIndex here(ShapeBefore(g, cell), Reading::LeftFirst);
      const LayerIndex next(ShapeBefore(g, cell + 1), Reading::LeftFirst);
      for (Word w : all) {
        if (!here.Contains(w)) continue;
        ForEachSuccessor(RuleOf(g, cell), w, 0, g.Width, [&](Word t, int flip) {
          EXPECT_EQ(flip, 0);
          EXPECT_TRUE(next.Contains(t)) << "cell " << cell << " from " << w << " to " << t;
        });
      }
    }
    const LayerIndex last(ShapeBefore(g, g.Cells()), Reading::RightFirst);
    EXPECT_EQ(last.Size(), 1u);
    EXPECT_TRUE(last.Contains(FinishedWord(g)));
  }
}

TEST(LayerIndexTest, AReorderTakesEveryStateToItsPlaceInTheOtherReading) {
  const Grid g = MakeGrid(7, 7);
  const std::vector<Word> all = AllWords(g.Width);
  for (int cell : {0, 3, 10, 24, 40}) {
    for (Reading from : {Reading::LeftFirst, Reading::RightFirst}) {
      const Reading to = from == Reading::LeftFirst ? Reading::RightFirst : Reading::LeftFirst;
      const LayerIndex a(ShapeBefore(g, cell), from);
      const LayerIndex b(ShapeBefore(g, cell), to);
      const ReorderPlan plan = PlanReorder(a, b);
      std::vector<std::uint64_t> target(a.Size(), ~std::uint64_t{0});
      for (const ReorderPlan::Part& part : plan.Parts)
        for (std::uint64_t j = 0; j < part.Length; ++j)
          target[part.First + j] = plan.Targets[part.Table][j] + part.Offset;
      for (Word w : all) {
        if (a.Contains(w)) {
          EXPECT_EQ(target[a.Rank(w)], b.Rank(w)) << "cell " << cell;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zenkora::frontier
