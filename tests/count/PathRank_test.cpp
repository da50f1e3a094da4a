/*
 * Checks that a path and its number convert into each other, with numbers counted from 1 in the
 * order the searches list paths. Grids up to 7 x 7 are held against a full listing written as move
 * letters. Larger ones go from number to path and back, or let the fast search run on from an
 * unranked path. The last tests cover bad input, which throws with a reason, and a stop through
 * KeepAlive, which gives false or an empty optional instead.
 */
#include "count/PathRank.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "search/Exception.h"
#include "search/FastSearch.h"
#include "search/MoveLetters.h"
#include "search/NumberText.h"
#include "search/Searches.h"
#include "tests/count/PathFault.h"

namespace zenkora {
namespace {

std::string Size(int rows, int columns) { return std::to_string(rows) + " x " + std::to_string(columns); }

// Keeps each path as its move letters, in the order the search reports them, so path n ends up at
// index n - 1.
class Listing : public PathSink {
 public:
  void Solution(const PathArray& X, const PathArray& Y, int moveCount) override {
    paths.push_back(MoveLetters(X, Y, moveCount));
  }
  std::vector<std::string> paths;
};

// The paths as the recursive search lists them; on 6 x 6 and larger the
// fast search's listing, which its tests hold to the same paths in the same
// order, in a fraction of the time.
std::vector<std::string> ListingOf(int rows, int columns) {
  Listing listing;
  if (rows * columns >= 36) {
    FastSearch(rows, columns, listing);
  } else {
    SearchState s;
    SetSearchParameters(s, ItemIndexOfSide(rows), ItemIndexOfSide(columns));
    RecursiveSearch(s, listing);
  }
  return listing.paths;
}

// EXPECT rather than ASSERT, since a failing ASSERT returns without a value and this function must
// return a string. A bad path is therefore reported here and still handed on to the caller's
// comparison.
std::string Unranked(PathRanker& ranker, int rows, int columns, PathCount n) {
  PathArray X{}, Y{};
  EXPECT_TRUE(ranker.Unrank(n, X, Y));
  EXPECT_EQ(PathFault(rows, columns, X, Y), "") << "path " << ToDecimal(n);
  return MoveLetters(X, Y, MoveCountOf(rows, columns));
}

// Checks path n of the listing both ways.
void ExpectNumbered(PathRanker& ranker, int rows, int columns, const std::vector<std::string>& listing,
                    std::size_t n) {
  // A failing ASSERT leaves only this helper, so the caller's loop goes on to the next number.
  ASSERT_EQ(Unranked(ranker, rows, columns, n), listing[n - 1]) << "path " << n;
  ASSERT_EQ(ranker.Rank(listing[n - 1]), PathCount{n}) << listing[n - 1];
}

TEST(PathRankTest, EveryPathOfEveryGridUpToSixBySixHasItsNumberInTheListing) {
  for (int rows = 1; rows <= 6; ++rows)
    for (int columns = 1; columns <= 6; ++columns) {
      SCOPED_TRACE(Size(rows, columns));
      const std::vector<std::string> listing = ListingOf(rows, columns);
      PathRanker ranker(rows, columns);
      // Comes before the loop because a grid without paths, such as 3 x 2, has nothing to loop
      // over and is checked by its total of 0 alone.
      ASSERT_EQ(ranker.Total(), PathCount{listing.size()});
      for (std::size_t n = 1; n <= listing.size(); ++n) ExpectNumbered(ranker, rows, columns, listing, n);
    }
}

TEST(PathRankTest, SevenBySevenPathsHaveTheirNumbersInTheListing) {
  // Every path is checked by bench/rank_check.sh; here the first and last
  // hundred and every 37th between.
  const std::vector<std::string> listing = ListingOf(7, 7);
  PathRanker ranker(7, 7);
  ASSERT_EQ(ranker.Total(), PathCount{listing.size()});
  for (std::size_t n = 1; n <= listing.size(); ++n)
    if (n <= 100 || n > listing.size() - 100 || n % 37 == 0) ExpectNumbered(ranker, 7, 7, listing, n);
}

// First, last, the powers of ten below the total, and random numbers.
std::vector<PathCount> SpreadOver(PathCount total, int randoms) {
  std::vector<PathCount> numbers = {1, 2, total - 1, total};
  for (PathCount p = 10; p < total; p *= 10) numbers.push_back(p);
  std::mt19937_64 rng(20261215);
  // Two 64-bit draws fill 128 bits, so totals past 2^64 are covered too; the remainder plus 1 lies
  // in 1 to total.
  for (int i = 0; i < randoms; ++i) numbers.push_back(((PathCount{rng()} << 64) | rng()) % total + 1);
  return numbers;
}

TEST(PathRankTest, NumbersSpreadOverLargeGridsGiveValidPathsThatRankBack) {
  // Many numbers on 9 x 9 and a few on 12 x 12, each taking a third of a
  // second; bench/rank_check.sh takes hundreds on both.
  for (const int side : {9, 12}) {
    SCOPED_TRACE(Size(side, side));
    PathRanker ranker(side, side);
    ASSERT_EQ(ranker.Total(), CountPaths(side, side).Paths);
    // 12 x 12's total passes 2^64.
    const std::vector<PathCount> numbers =
        side == 9 ? SpreadOver(ranker.Total(), 80)
                  : std::vector<PathCount>{1, ranker.Total(), PathCount{1} << 64, PathCount{10000000000000000000u}};
    for (const PathCount n : numbers) {
      const int rows = side, columns = side;
      const std::string path = Unranked(ranker, rows, columns, n);
      EXPECT_EQ(ranker.Rank(path), n) << path;
    }
  }
}

TEST(PathRankTest, NeighbouringNumbersGiveNeighbouringPathsOfTheListing) {
  // The fast search, started at path n, lists n + 1, n + 2, ... next.
  for (auto [rows, columns, n] : {std::tuple{8, 8, PathCount{33795444}}, {9, 9, PathCount{2688307000}}}) {
    SCOPED_TRACE(Size(rows, columns));
    PathRanker ranker(rows, columns);
    PathArray X{}, Y{};
    ASSERT_TRUE(ranker.Unrank(n, X, Y));
    struct Next : PathSink {
      std::vector<std::string> paths;
      void Solution(const PathArray& x, const PathArray& y, int moves) override {
        paths.push_back(MoveLetters(x, y, moves));
      }
      // Returning true ends the search, here once 40 paths are in.
      bool KeepAlive(const RunProgress&) override { return paths.size() >= 40; }
    } next;
    FastSearchFrom(rows, columns, X, Y, next);
    ASSERT_GE(next.paths.size(), 40u);
    // The search lists its starting path first, so index i holds path n + i; the step of 13 checks
    // offsets 0, 13, 26 and 39.
    for (std::size_t i = 0; i < 40; i += 13) EXPECT_EQ(Unranked(ranker, rows, columns, n + i), next.paths[i]);
  }
}

TEST(PathRankTest, NumbersOutsideTheListingAreRefused) {
  PathRanker ranker(4, 4);
  PathArray X{}, Y{};
  // 4 x 4 has 32 paths, so 0 and 33 are the nearest numbers outside on either side, and ~0 is the
  // largest a PathCount can hold.
  for (const PathCount n : {PathCount{0}, PathCount{33}, ~PathCount{0}}) {
    SCOPED_TRACE(ToDecimal(n));
    try {
      ranker.Unrank(n, X, Y);
      FAIL() << "no error";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("its paths are numbered 1 to 32"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ranker.Rank(Unrank(4, 4, 32)), PathCount{32});
}

TEST(PathRankTest, LettersThatAreNoPathAreRefusedSayingWhy) {
  // Moves are judged one by one before the length and the end: the fifth case has 15 letters where
  // 14 are due, yet the message names move 15 entering a taken cell. The third passes through the
  // corner at move 12 and is refused only at move 14.
  const struct {
    const char* moves;
    const char* why;
  } kCases[] = {
      {"RRRDDLLULDDRRX", "move 14 is 'X', not R, D, L or U"},
      {"RRRRDLLULDDRRR", "move 4 (R) leaves the grid"},
      {"RRRDLLLDRRRDLU", "move 14 (U) enters a cell the path has already taken"},
      {"RRRDDD", "they make 6 moves, and its paths make 14"},
      {"RRRDDLLULDDRRRU", "move 15 (U) enters a cell"},
      {"DDDRUURRDDLURD", "enters a cell the path has already taken"},
      {"RRRDLLLDRRRDLL", "they end in cell (1, 3), not in the bottom-right corner"},
      {"", "they make 0 moves"},
  };
  PathRanker ranker(4, 4);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.moves);
    try {
      ranker.Rank(c.moves);
      FAIL() << "no error";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("no path"), std::string::npos) << e.what();
    }
  }
}

TEST(PathRankTest, KeepAliveStopsTheBuildAndTheWalk) {
  CountOptions options;
  options.KeepAlive = [](const CountProgress& p) { return p.Cell == 10; };
  const PathRanker stopped(5, 5, options);
  EXPECT_TRUE(stopped.Stopped());
  EXPECT_EQ(stopped.Total(), 0u);

  // The same callback serves the build and the walk. While this flag is set it lets the build
  // finish and records nothing, so the list holds the walk's steps alone.
  bool building = true;
  std::vector<int> moves;
  options.KeepAlive = [&](const CountProgress& p) {
    if (building) return false;
    moves.push_back(p.Cell);
    // During a walk, progress counts moves: 5 x 5 visits 25 cells in 24 moves.
    EXPECT_EQ(p.Cells, 24);
    return p.Cell == 5;
  };
  PathRanker ranker(5, 5, options);
  building = false;
  PathArray X{}, Y{};
  EXPECT_FALSE(ranker.Unrank(50, X, Y));
  // The callback is asked at 0 and after that once per move, and its true at 5 is the last call.
  EXPECT_EQ(moves, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // The letters are a valid path through all 25 cells, so the empty result comes from the stop at
  // 5 and not from a refusal, which would throw.
  EXPECT_EQ(ranker.Rank("RRRRDDDLLLURRULLLDDDRRRR"), std::nullopt);
}

}  // namespace
}  // namespace zenkora
