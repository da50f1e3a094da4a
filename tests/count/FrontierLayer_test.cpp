#include "count/FrontierLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "count/FrontierStep.h"
#include "count/PathRules.h"

namespace zenkora::frontier {
namespace {

// Every word a frontier of this width can spell: each position a plug
// ("*" among them) or none, and the flag.
std::vector<Word> AllWords(int width) {
  std::vector<Word> words{0, kSkipBit};
  for (int p = 0; p <= width; ++p) {
    std::vector<Word> longer;
    for (Word w : words)
      for (int plug = 0; plug <= kEnd; ++plug) longer.push_back(WithPlug(w, p, plug));
    words.swap(longer);
  }
  return words;
}

struct NamedRules {
  std::string Name;
  PathRules Rules;
};

NamedRules Corner(int rows, int columns) {
  return {std::to_string(rows) + " x " + std::to_string(columns), PathRules::Corner(rows, columns)};
}

// Rules whose free end is a "*" that fragments can wrap around: the path
// starts inside, and a few cells are removed.
std::vector<NamedRules> InnerStarts() {
  std::vector<bool> removed(5 * 7, false);
  removed[1 * 7 + 5] = removed[2 * 7 + 1] = true;
  return {{"6 x 6 from (3, 3)", PathRules::From(6, 6, 3, 3, {})},
          {"5 x 7 from (2, 2), two removed", PathRules::From(5, 7, 2, 2, removed)}};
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
  std::vector<NamedRules> cases = {Corner(5, 6), Corner(6, 6), Corner(7, 5), Corner(4, 9)};
  for (NamedRules& inner : InnerStarts()) cases.push_back(std::move(inner));
  for (const auto& [name, rules] : cases) {
    const Grid& g = rules.G();
    const std::vector<Word> all = AllWords(g.Width);
    for (int cell = 0; cell <= g.Cells(); ++cell)
      for (Reading reading : {Reading::LeftFirst, Reading::RightFirst}) {
        SCOPED_TRACE(name + " cell " + std::to_string(cell));
        const LayerIndex ix(rules.ShapeBefore(cell), reading);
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
  std::vector<NamedRules> cases = {Corner(5, 6), Corner(6, 6), Corner(7, 5), Corner(1, 4), Corner(2, 5)};
  for (NamedRules& inner : InnerStarts()) cases.push_back(std::move(inner));
  for (const auto& [name, rules] : cases) {
    SCOPED_TRACE(name);
    const Grid& g = rules.G();
    const std::vector<Word> all = AllWords(g.Width);
    for (int cell = 0; cell + 1 < g.Cells(); ++cell) {
      const LayerIndex here(rules.ShapeBefore(cell), Reading::LeftFirst);
      const LayerIndex next(rules.ShapeBefore(cell + 1), Reading::LeftFirst);
      for (Word w : all) {
        if (!here.Contains(w)) continue;
        ForEachSuccessor(rules.Rule(cell), w, 0, g.Width, [&](Word t, Turn turn, std::uint8_t) {
          EXPECT_EQ(turn.Depth, 0);
          EXPECT_TRUE(next.Contains(t)) << "cell " << cell << " from " << w << " to " << t;
        });
      }
    }
    const LayerIndex last(rules.ShapeBefore(g.Cells()), Reading::RightFirst);
    EXPECT_EQ(last.Size(), 1u);
    EXPECT_TRUE(last.Contains(rules.Finished()));
  }
}

TEST(LayerIndexTest, AReorderTakesEveryStateToItsPlaceInTheOtherReading) {
  std::vector<NamedRules> cases = {Corner(7, 7)};
  for (NamedRules& inner : InnerStarts()) cases.push_back(std::move(inner));
  for (const auto& [name, rules] : cases) {
  SCOPED_TRACE(name);
  const Grid& g = rules.G();
  const std::vector<Word> all = AllWords(g.Width);
  for (int cell : {0, 3, 10, 24, 31}) {
    for (Reading from : {Reading::LeftFirst, Reading::RightFirst}) {
      const Reading to = from == Reading::LeftFirst ? Reading::RightFirst : Reading::LeftFirst;
      const LayerIndex a(rules.ShapeBefore(cell), from);
      const LayerIndex b(rules.ShapeBefore(cell), to);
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
}

}  // namespace
}  // namespace zenkora::frontier
