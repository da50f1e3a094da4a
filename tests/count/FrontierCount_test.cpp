#include "count/FrontierCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "count/Frontier.h"
#include "search/Exception.h"

namespace zenkora {
namespace {

// Parses a decimal text into a PathCount, so that the table below can hold
// published values longer than any integer literal.
PathCount FromDecimal(const std::string& text) {
  PathCount n = 0;
  for (char ch : text) n = n * 10 + static_cast<unsigned>(ch - '0');
  return n;
}

// A plain depth-first walk over the grid, independent of the frontier
// program: it counts the walks from the top-left cell that make MoveCount
// moves and stop on the bottom-right cell.
class BruteForce {
 public:
  BruteForce(int rows, int columns)
      : rows_(rows), columns_(columns), seen_(rows * columns, false) {
    moves_ = rows * columns - ((rows % 2 == 0 && columns % 2 == 0) ? 2 : 1);
  }
  std::uint64_t Count() {
    seen_[0] = true;
    return Walk(0, 0, 0);
  }

 private:
  std::uint64_t Walk(int x, int y, int made) {
    const bool atEnd = x == columns_ - 1 && y == rows_ - 1;
    if (made == moves_) return atEnd ? 1 : 0;
    if (atEnd) return 0;
    static constexpr int kDx[] = {1, -1, 0, 0};
    static constexpr int kDy[] = {0, 0, 1, -1};
    std::uint64_t total = 0;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + kDx[d], ny = y + kDy[d];
      if (nx < 0 || ny < 0 || nx >= columns_ || ny >= rows_ || seen_[ny * columns_ + nx]) continue;
      seen_[ny * columns_ + nx] = true;
      total += Walk(nx, ny, made + 1);
      seen_[ny * columns_ + nx] = false;
    }
    return total;
  }

  int rows_, columns_, moves_;
  std::vector<bool> seen_;
};

TEST(FrontierCountTest, SquareGridsMatchThePublishedCounts) {
  // OEIS A001184 (odd sides) and A121788 (even sides, one cell skipped).
  // 14 x 14 takes too long under the sanitizers; count_bench checks it.
  const struct {
    int side;
    const char* paths;
  } kCases[] = {
      {1, "1"},
      {2, "2"},
      {3, "2"},
      {4, "32"},
      {5, "104"},
      {6, "10180"},
      {7, "111712"},
      {8, "67590888"},
      {9, "2688307514"},
      {10, "9628765945000"},
      {11, "1445778936756068"},
      {12, "29725924602729604016"},
      {13, "17337631013706758184626"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.side);
    EXPECT_EQ(ToDecimal(CountPaths(c.side, c.side).Paths), c.paths);
  }
}

TEST(FrontierCountTest, SmallGridsAgreeWithAPlainWalkInBothOrientations) {
  std::vector<std::pair<int, int>> sizes;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c)
      if (r * c <= 30) sizes.emplace_back(r, c);
  for (int thin = 1; thin <= 3; ++thin)
    for (int length = 7; length <= 12; ++length) {
      sizes.emplace_back(thin, length);
      sizes.emplace_back(length, thin);
    }
  for (auto [r, c] : sizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const std::uint64_t expected = BruteForce(r, c).Count();
    EXPECT_EQ(CountPaths(r, c).Paths, PathCount{expected});
  }
}

TEST(FrontierCountTest, ATransposedGridHasTheSameCount) {
  const std::pair<int, int> kSizes[] = {{3, 16}, {5, 12}, {7, 10}, {8, 11}, {10, 14}, {6, 16}};
  for (auto [r, c] : kSizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const PathCount wide = CountPaths(r, c).Paths;
    EXPECT_NE(wide, 0u);
    EXPECT_EQ(wide, CountPaths(c, r).Paths);
  }
}

TEST(FrontierCountTest, OneThreadAndTwoThreadsCountAlike) {
  CountOptions one, two;
  one.Threads = 1;
  two.Threads = 2;
  const CountResult a = CountPaths(13, 12, one);
  const CountResult b = CountPaths(13, 12, two);
  EXPECT_EQ(a.Paths, b.Paths);
  EXPECT_EQ(a.MaxStates, b.MaxStates);
  // Past the size at which a step is shared between threads.
  EXPECT_GT(a.MaxStates, 1u << 14);
}

TEST(FrontierCountTest, KeepAliveStopsTheCountAndIsToldTheCell) {
  CountOptions options;
  std::vector<int> cells;
  options.KeepAlive = [&](const CountProgress& p) {
    EXPECT_EQ(p.Cells, 30);
    cells.push_back(p.Cell);
    return p.Cell == 7;
  };
  const CountResult r = CountPaths(5, 6, options);
  EXPECT_TRUE(r.Stopped);
  EXPECT_EQ(r.Paths, 0u);
  EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(FrontierCountTest, SidesOutsideOneToSixteenAreRefused) {
  EXPECT_THROW(CountPaths(0, 5), Exception);
  EXPECT_THROW(CountPaths(5, 17), Exception);
  EXPECT_THROW(CountPaths(-1, -1), Exception);
}

TEST(FrontierCountTest, ASumPast128BitsThrowsRatherThanWrapping) {
  const PathCount all = ~PathCount{0};
  const PathCount half = PathCount{1} << 127;
  EXPECT_EQ(frontier::CheckedAdd(half, half - 1), all);
  EXPECT_THROW(frontier::CheckedAdd(half, half), Exception);
  EXPECT_THROW(frontier::CheckedAdd(all, 1), Exception);
}

TEST(FrontierCountTest, DecimalTextIsPlainOrGroupedByThousands) {
  const PathCount big = FromDecimal("1998903003325610328086958408");  // above 2^64
  const PathCount all = ~PathCount{0};
  const struct {
    PathCount n;
    const char* plain;
    const char* grouped;
  } kCases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1000", "1,000"},
      {2688307514u, "2688307514", "2,688,307,514"},
      {PathCount{1} << 64, "18446744073709551616", "18,446,744,073,709,551,616"},
      {big, "1998903003325610328086958408", "1,998,903,003,325,610,328,086,958,408"},
      {all, "340282366920938463463374607431768211455",
       "340,282,366,920,938,463,463,374,607,431,768,211,455"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ToDecimal(c.n), c.plain);
    EXPECT_EQ(ToGroupedDecimal(c.n), c.grouped);
  }
}

}  // namespace
}  // namespace zenkora
