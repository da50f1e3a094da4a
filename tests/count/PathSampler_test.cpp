#include "count/PathSampler.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "count/FrontierCount.h"
#include "tests/count/PathFault.h"
#include "search/Exception.h"
#include "search/NumberText.h"

namespace zenkora {
namespace {

std::string Text(int moves, const PathArray& X, const PathArray& Y) {
  std::string s;
  for (int i = 0; i <= moves; ++i) s += std::to_string(X[i]) + "," + std::to_string(Y[i]) + " ";
  return s;
}

TEST(PathSamplerTest, TotalsAgreeWithTheCounter) {
  const std::pair<int, int> kSizes[] = {{1, 1}, {1, 7}, {2, 2}, {3, 5}, {5, 3}, {4, 4}, {6, 7}, {8, 8}, {9, 4}};
  for (auto [r, c] : kSizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const PathSampler sampler(r, c);
    EXPECT_FALSE(sampler.Stopped());
    EXPECT_EQ(sampler.Total(), CountPaths(r, c).Paths);
  }
}

TEST(PathSamplerTest, EveryDrawnPathIsAValidPathOfItsGrid) {
  std::vector<std::pair<int, int>> sizes;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) sizes.emplace_back(r, c);
  sizes.insert(sizes.end(), {{2, 12}, {12, 3}, {7, 11}, {12, 12}});
  std::mt19937_64 rng(20240611);
  for (auto [r, c] : sizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const PathSampler sampler(r, c);
    if (sampler.Total() == 0) continue;  // e.g. 3 x 2: no path at all
    for (int i = 0; i < 50; ++i) {
      PathArray X{}, Y{};
      sampler.Draw(rng, X, Y);
      ASSERT_EQ(PathFault(r, c, X, Y), "");
    }
  }
}

TEST(PathSamplerTest, ManyDrawsHitEveryPathAboutEquallyOften) {
  // Chi-square with n - 1 degrees of freedom: a fair draw exceeds
  // 2 n + 60 with a chance far below one in a million, and the seed fixes
  // the draws, so the bound is a real check that never flakes.
  const std::pair<int, int> kSizes[] = {{4, 4}, {3, 5}, {5, 3}, {2, 6}};
  for (auto [r, c] : kSizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const PathSampler sampler(r, c);
    const auto n = static_cast<int>(sampler.Total());
    ASSERT_GT(n, 1);
    const int perPath = 400;
    std::mt19937_64 rng(7);
    std::map<std::string, int> hits;
    for (int i = 0; i < n * perPath; ++i) {
      PathArray X{}, Y{};
      sampler.Draw(rng, X, Y);
      ASSERT_EQ(PathFault(r, c, X, Y), "");
      ++hits[Text(MoveCountOf(r, c), X, Y)];
    }
    EXPECT_EQ(static_cast<int>(hits.size()), n);
    double chi = 0;
    for (const auto& [path, k] : hits) chi += double(k - perPath) * (k - perPath) / perPath;
    EXPECT_LT(chi, 2.0 * n + 60);
  }
}

TEST(PathSamplerTest, TheSameSeedGivesTheSamePaths) {
  const PathSampler sampler(9, 12);
  std::mt19937_64 a(99), b(99), c(100);
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    PathArray ax{}, ay{}, bx{}, by{}, cx{}, cy{};
    sampler.Draw(a, ax, ay);
    sampler.Draw(b, bx, by);
    sampler.Draw(c, cx, cy);
    EXPECT_EQ(ax, bx);
    EXPECT_EQ(ay, by);
    seen.insert(Text(MoveCountOf(9, 12), ax, ay));
    seen.insert(Text(MoveCountOf(9, 12), cx, cy));
  }
  // Among 10^13 paths, 40 draws from two seeds repeat none.
  EXPECT_EQ(seen.size(), 40u);
}

TEST(PathSamplerTest, KeepAliveStopsTheBuild) {
  CountOptions options;
  options.KeepAlive = [](const CountProgress& p) { return p.Cell == 3; };
  const PathSampler sampler(4, 5, options);
  EXPECT_TRUE(sampler.Stopped());
  EXPECT_EQ(sampler.Total(), 0u);
  // A stopped sampler has no weights to draw from: asking it for a path is
  // the caller's fault, which stops the program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::mt19937_64 rng(1);
  PathArray X{}, Y{};
  EXPECT_DEATH(sampler.Draw(rng, X, Y), "Draw on a stopped sampler");
}

// The counter reaches 20 x 1000; the sampler stays within the window's
// sides, as the searches do.
TEST(PathSamplerTest, SidesOutsideTheWindowsAreRefused) {
  for (auto [r, c] : {std::pair{0, 5}, {5, 0}, {17, 4}, {4, 17}}) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    EXPECT_THROW(PathSampler(r, c), Exception);
  }
}

TEST(UniformBelowTest, StaysBelowEveryBoundUpTo128Bits) {
  const PathCount kBounds[] = {1,
                               2,
                               3,
                               1000,
                               PathCount{1} << 64,
                               (PathCount{1} << 64) + 1,
                               (PathCount{1} << 127) + 12345,
                               ~PathCount{0}};
  std::mt19937_64 rng(1);
  for (PathCount bound : kBounds) {
    SCOPED_TRACE(ToDecimal(bound));
    bool highHalfUsed = false;
    for (int i = 0; i < 2000; ++i) {
      const PathCount v = UniformBelow(rng, bound);
      EXPECT_LT(v, bound);
      highHalfUsed |= v >= bound - bound / 2;
    }
    EXPECT_EQ(highHalfUsed, bound > 1);
  }
}

}  // namespace
}  // namespace zenkora
