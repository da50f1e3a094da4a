#include "output/ComputedPaths.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/FastSearch.h"
#include "search/MoveLetters.h"
#include "search/NumberText.h"

namespace zenkora {
namespace {

// Every path of a grid in the listing's order, as letters.
std::vector<std::string> Listing(int rows, int columns) {
  struct Keep : PathSink {
    std::vector<std::string> all;
    void Solution(const PathArray& X, const PathArray& Y, int n) override {
      all.push_back(MoveLetters(X, Y, n));
    }
  } keep;
  FastSearch(rows, columns, keep);
  return keep.all;
}

TEST(ComputedPathsTest, TileIIsPathIPlusOneOfTheListingWhereverTheWindowStands) {
  const std::vector<std::string> all = Listing(7, 7);
  ASSERT_EQ(all.size(), 111712u);
  const ComputedPaths computed(7, 7);
  ASSERT_EQ(computed.Total(), all.size());
  ASSERT_EQ(computed.Tiles(), all.size());
  // Forwards through every tile (windows end to end), then jumps back and
  // forth, across window edges and onto the first and the last tile.
  for (std::uint64_t i = 0; i < all.size(); ++i) ASSERT_EQ(computed.Moves(i), all[i]) << i;
  const std::uint64_t last = all.size() - 1;
  const std::uint64_t jumps[] = {0,        last,     50000,    49999,    50000 - ComputedPaths::kBack - 1,
                                 50000 + ComputedPaths::kWindow, 1,       last - 1,
                                 last - ComputedPaths::kWindow,  70001,   3};
  PathArray X{}, Y{};
  for (const std::uint64_t i : jumps) {
    EXPECT_EQ(computed.Moves(i), all[i]) << i;
    EXPECT_LE(computed.First(), i);
    EXPECT_LT(i - computed.First(), computed.Held());
    computed.Path(i, X, Y);
    EXPECT_EQ(MoveLetters(X, Y, computed.MoveCount()), all[i]) << i;
  }
}

TEST(ComputedPathsTest, FollowsUnrankOnNineByNineAcrossAWindowAndToTheLastTile) {
  const ComputedPaths computed(9, 9);
  ASSERT_EQ(computed.Tiles(), 2688307514u);
  const std::uint64_t last = computed.Tiles() - 1;
  // A run of tiles from path 1,000,000,000 through two windows, checked
  // against Unrank at its ends, where windows meet, and spread between;
  // and the sheet's last tiles, where the listing ends inside a window.
  std::vector<std::uint64_t> tiles;
  const std::uint64_t from = 999999999;
  for (std::uint64_t k = 0; k <= ComputedPaths::kWindow + 10; k += 397) tiles.push_back(from + k);
  for (std::uint64_t k : {ComputedPaths::kWindow - ComputedPaths::kBack - 1,
                          ComputedPaths::kWindow - ComputedPaths::kBack, ComputedPaths::kWindow + 10})
    tiles.push_back(from + k);
  for (std::uint64_t i : {last - 4000, last - 1, last, std::uint64_t{0}}) tiles.push_back(i);
  for (const std::uint64_t i : tiles) {
    const std::string moves = computed.Moves(i);
    EXPECT_EQ(moves, Unrank(9, 9, i + 1)) << i;
    EXPECT_EQ(Rank(9, 9, moves), static_cast<PathCount>(i) + 1) << i;
  }
  // Consecutive tiles are consecutive in the listing: tile i + 1 is what
  // the fast search finds after tile i.
  const std::uint64_t edge = from + ComputedPaths::kWindow - ComputedPaths::kBack;
  struct Two : PathSink {
    std::vector<std::string> got;
    void Solution(const PathArray& X, const PathArray& Y, int n) override {
      if (got.size() < 2) got.push_back(MoveLetters(X, Y, n));
    }
    bool KeepAlive(const RunProgress&) override { return got.size() == 2; }
  } two;
  PathArray X{}, Y{};
  computed.Path(edge - 1, X, Y);
  FastSearchFrom(9, 9, X, Y, two);
  ASSERT_EQ(two.got.size(), 2u);
  EXPECT_EQ(computed.Moves(edge), two.got[1]);
}

TEST(ComputedPathsTest, NumbersTwelveByTwelvesTilesPast64BitsAndFollowsUnrankThere) {
  const ComputedPaths computed(12, 12);
  ASSERT_EQ(ToDecimal(computed.Tiles()), "29725924602729604016");
  const TileNumber two64 = TileNumber{1} << 64;
  const TileNumber last = computed.Tiles() - 1;
  // Either side of 2^64, in one window and where a jump makes a new one
  // (2^64 + kWindow lies past the window opened at 2^64 - 1), then the
  // sheet's last tiles, where the listing ends inside the window.
  const TileNumber tiles[] = {two64 - 2,
                              two64 - 1,
                              two64,
                              two64 + 1,
                              two64 + ComputedPaths::kWindow,
                              two64 + 3 * ComputedPaths::kWindow / 2,
                              last - ComputedPaths::kWindow,
                              last - 1,
                              last,
                              two64 - 1};
  PathRanker ranker(12, 12);
  PathArray X{}, Y{};
  for (const TileNumber i : tiles) {
    const std::string moves = computed.Moves(i);
    ASSERT_TRUE(ranker.Unrank(i + 1, X, Y)) << ToDecimal(i);
    EXPECT_EQ(moves, MoveLetters(X, Y, computed.MoveCount())) << ToDecimal(i);
    EXPECT_LE(computed.First(), i);
    EXPECT_LT(i - computed.First(), computed.Held());
    computed.Path(i, X, Y);
    EXPECT_EQ(MoveLetters(X, Y, computed.MoveCount()), moves) << ToDecimal(i);
  }
  EXPECT_EQ(ranker.Rank(computed.Moves(two64)), two64 + 1);
  EXPECT_EQ(ranker.Rank(computed.Moves(last)), computed.Total());
  // The last window is cut short at the last tile.
  EXPECT_EQ(computed.First() + computed.Held(), computed.Tiles());
}

}  // namespace
}  // namespace zenkora
