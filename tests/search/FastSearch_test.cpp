#include "search/FastSearch.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "search/Exception.h"
#include "search/MoveLetters.h"
#include "search/Searches.h"
#include "tests/fakes/RecordingSink.h"

namespace zenkora {
namespace {

using fakes::RecordingSink;

// The recursive search's paths, the yardstick the fast search is held to.
std::vector<std::string> RecursiveListing(int rows, int columns) {
  SearchState s;
  SetSearchParameters(s, ItemIndexOfSide(rows), ItemIndexOfSide(columns));
  RecordingSink sink;
  RecursiveSearch(s, sink);
  return sink.paths;
}
using Moves = std::vector<std::string>;

std::string Size(int rows, int columns) {
  return std::to_string(rows) + " x " + std::to_string(columns);
}

Moves Fast(int rows, int columns, const FastRules& rules = {}, RunTally* tally = nullptr) {
  RecordingSink sink;
  const RunTally t = FastSearch(rows, columns, sink, rules);
  if (tally) *tally = t;
  return sink.paths;
}

FastRules NoRules() {
  FastRules r;
  r.Degree = r.SkipColour = r.Forced = r.Connected = r.EndLast = false;
  return r;
}

// The partial paths the search follows, as move letters.
std::set<std::string> Followed(int rows, int columns, FastRules rules) {
  std::set<std::string> followed;
  rules.Followed = [&](const PathArray& X, const PathArray& Y, int n) {
    followed.insert(MoveLetters(X, Y, n));
  };
  Fast(rows, columns, rules);
  return followed;
}

TEST(FastSearchTest, ListsTheRecursiveSearchsPathsInItsOrder) {
  // Every grid up to 5 x 6 and 6 x 5, and some long thin ones.
  std::vector<std::pair<int, int>> grids;
  for (int rows = 1; rows <= 6; ++rows)
    for (int columns = 1; columns <= 6; ++columns)
      if (rows * columns <= 30) grids.emplace_back(rows, columns);
  for (auto grid : {std::pair{1, 16}, {16, 1}, {2, 9}, {3, 7}, {7, 3}})
    grids.push_back(grid);
  for (const auto& [rows, columns] : grids) {
    SCOPED_TRACE(Size(rows, columns));
    RunTally tally;
    const Moves expected = RecursiveListing(rows, columns);
    EXPECT_EQ(Fast(rows, columns, {}, &tally), expected);
    EXPECT_FALSE(expected.empty());
    EXPECT_FALSE(tally.Stopped);
  }
}

TEST(FastSearchTest, ListsAllOfSixBySixInTheRecursiveOrder) {
  const Moves fast = Fast(6, 6);
  EXPECT_EQ(fast.size(), 10180u);
  EXPECT_EQ(fast, RecursiveListing(6, 6));
}

TEST(FastSearchTest, GivesOneCellOnePathOfNoMoves) {
  RunTally tally;
  EXPECT_EQ(Fast(1, 1, {}, &tally), Moves{""});
  EXPECT_EQ(tally.Steps, 0u);
}

// With no rule the search is the plain depth-first search, so on a grid with
// an odd side it tries exactly the moves that the recursive search makes
// without its dead-end test, one level each.
TEST(FastSearchTest, WithEveryRuleOffTriesEveryMoveOfThePlainRecursion) {
  struct Case {
    int rows, columns;
    std::uint64_t levels;
  } cases[] = {{2, 3, 17}, {3, 3, 78},     {3, 4, 308},  {4, 3, 308},
               {3, 5, 1136}, {3, 6, 4036}, {4, 5, 13590}, {1, 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Size(c.rows, c.columns));
    RunTally tally;
    EXPECT_EQ(Fast(c.rows, c.columns, NoRules(), &tally), RecursiveListing(c.rows, c.columns));
    EXPECT_EQ(tally.Steps, c.levels);
  }
}

// Each rule, switched off alone, costs nodes on a grid where it fires and
// changes no path. The degree rule fires only where both sides are even: on
// other grids the forced-move rule has already sent the head into every cell
// that would lose its second way in.
TEST(FastSearchTest, EachRuleSparesNodesAndNoPath) {
  struct Case {
    const char* rule;
    bool FastRules::*flag;
    int rows, columns;
  } cases[] = {
      {"Degree", &FastRules::Degree, 4, 4},       {"Degree", &FastRules::Degree, 4, 6},
      {"SkipColour", &FastRules::SkipColour, 4, 6}, {"SkipColour", &FastRules::SkipColour, 6, 4},
      {"Forced", &FastRules::Forced, 5, 5},       {"Forced", &FastRules::Forced, 4, 4},
      {"Connected", &FastRules::Connected, 5, 5}, {"Connected", &FastRules::Connected, 4, 6},
      {"EndLast", &FastRules::EndLast, 5, 5},     {"EndLast", &FastRules::EndLast, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " on " + Size(c.rows, c.columns));
    RunTally all, without;
    FastRules rules;
    rules.*c.flag = false;
    const Moves expected = RecursiveListing(c.rows, c.columns);
    EXPECT_EQ(Fast(c.rows, c.columns, {}, &all), expected);
    EXPECT_EQ(Fast(c.rows, c.columns, rules, &without), expected);
    EXPECT_LT(all.Steps, without.Steps);
  }
}

// A partial path that one rule proves dead: with that rule it is examined
// but not followed; without it, it is followed. Each fixture is checked to be
// dead against the recursive search's paths.
TEST(FastSearchTest, EachRuleAloneAbandonsAPartialPathThatCannotBeCompleted) {
  FastRules degree = NoRules();
  degree.Degree = true;
  FastRules degreeAndColour = degree;
  degreeAndColour.SkipColour = true;
  FastRules forced = NoRules();
  forced.Forced = true;
  FastRules connected = NoRules();
  connected.Connected = true;
  FastRules endLast = NoRules();
  endLast.EndLast = true;
  struct Case {
    const char* why;
    FastRules with, without;
    int rows, columns;
    std::string prefix;
  } cases[] = {
      // (1, 0) keeps one way in, from (1, 1).
      {"degree", degree, NoRules(), 3, 4, "DDRRRUULD"},
      // At (2, 0) the head is the only way into (1, 0) but one: go there.
      {"forced", forced, NoRules(), 3, 4, "DDRRRUULD"},
      // The column at the left is cut off from the end.
      {"connected", connected, NoRules(), 3, 5, "RRDD"},
      {"end last", endLast, NoRules(), 3, 3, "RRDD"},
      // (1, 1) keeps one way in, from (0, 1), and has the corners' colour:
      // it cannot be the cell left out.
      {"skip colour", degreeAndColour, degree, 4, 6, "RRDDLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + ": " + c.prefix + " on " + Size(c.rows, c.columns));
    for (const std::string& path : RecursiveListing(c.rows, c.columns))
      ASSERT_NE(path.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(Followed(c.rows, c.columns, c.with).count(c.prefix), 0u);
    EXPECT_EQ(Followed(c.rows, c.columns, c.without).count(c.prefix), 1u);
  }
}

// Every prefix of a path must be followed, whatever the rules.
TEST(FastSearchTest, FollowsEveryPrefixOfEveryPath) {
  for (const auto& [rows, columns] : {std::pair{4, 4}, {5, 5}, {4, 5}, {3, 6}}) {
    SCOPED_TRACE(Size(rows, columns));
    const std::set<std::string> followed = Followed(rows, columns, {});
    for (const std::string& path : RecursiveListing(rows, columns))
      for (size_t n = 0; n < path.size(); ++n) ASSERT_EQ(followed.count(path.substr(0, n)), 1u);
  }
}

// The partial paths whose free cells all still reach the end, but for one
// cell on an even x even grid, found by walking every path and flooding the
// grid from the end after each move; the end is entered by the last move
// only. The connectivity rule's definition, held against the search, which
// looks only at the eight cells around the head.
std::set<std::string> ConnectedPrefixes(int rows, int columns) {
  const bool even = rows % 2 == 0 && columns % 2 == 0;
  const size_t moves = MoveCountOf(rows, columns);
  std::vector<std::vector<bool>> taken(columns, std::vector<bool>(rows, false));
  auto cutOff = [&] {
    std::vector<std::vector<bool>> seen(columns, std::vector<bool>(rows, false));
    std::vector<std::pair<int, int>> stack = {{columns - 1, rows - 1}};
    seen[columns - 1][rows - 1] = true;
    int free = 0, reached = 0;
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) free += !taken[x][y];
    while (!stack.empty()) {
      const auto [x, y] = stack.back();
      stack.pop_back();
      ++reached;
      for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}})
        if (nx >= 0 && ny >= 0 && nx < columns && ny < rows && !taken[nx][ny] && !seen[nx][ny]) {
          seen[nx][ny] = true;
          stack.push_back({nx, ny});
        }
    }
    return free - reached;
  };
  std::set<std::string> prefixes;
  std::string path;
  std::function<void(int, int)> walk = [&](int x, int y) {
    prefixes.insert(path);
    if (path.size() + 1 == moves) return;
    for (const auto& [letter, nx, ny] :
         {std::tuple{'R', x + 1, y}, {'D', x, y + 1}, {'L', x - 1, y}, {'U', x, y - 1}}) {
      if (nx < 0 || ny < 0 || nx >= columns || ny >= rows || taken[nx][ny]) continue;
      if (nx == columns - 1 && ny == rows - 1) continue;
      taken[nx][ny] = true;
      path.push_back(letter);
      if (cutOff() <= (even ? 1 : 0)) walk(nx, ny);
      path.pop_back();
      taken[nx][ny] = false;
    }
  };
  taken[0][0] = true;
  walk(0, 0);
  return prefixes;
}

TEST(FastSearchTest, ConnectivityRuleFollowsExactlyThePathsWhoseFreeCellsReachTheEnd) {
  FastRules rules = NoRules();
  rules.Connected = rules.EndLast = true;
  for (const auto& [rows, columns] : {std::pair{3, 3}, {4, 4}, {3, 5}, {4, 5}, {5, 4}, {4, 6}, {5, 5}}) {
    SCOPED_TRACE(Size(rows, columns));
    EXPECT_EQ(Followed(rows, columns, rules), ConnectedPrefixes(rows, columns));
  }
}

TEST(FastSearchTest, CallsKeepAliveEveryIntervalOfNodesWithTheProgressSoFar) {
  RecordingSink sink;
  const RunTally tally = FastSearch(6, 6, sink);
  EXPECT_FALSE(tally.Stopped);
  ASSERT_EQ(sink.progress.size(), tally.Steps / kKeepAliveInterval);
  ASSERT_GT(sink.progress.size(), 3u);
  for (size_t i = 0; i < sink.progress.size(); ++i) {
    EXPECT_EQ(sink.progress[i].Steps, (i + 1) * kKeepAliveInterval);
    EXPECT_EQ(sink.progress[i].Solutions, sink.handedAtKeepAlive[i]);
  }
  EXPECT_EQ(sink.progress.back().Solutions, sink.handedAtKeepAlive.back());
}

TEST(FastSearchTest, StopsWhenKeepAliveAsksHavingHandedTheFirstPathsOfTheListing) {
  const Moves all = RecursiveListing(6, 6);
  RecordingSink sink;
  sink.stopWhen = [&sink](const RunProgress&) { return sink.progress.size() >= 3; };
  const RunTally tally = FastSearch(6, 6, sink);
  EXPECT_TRUE(tally.Stopped);
  EXPECT_EQ(tally.Steps, 3 * kKeepAliveInterval);
  EXPECT_EQ(sink.progress.size(), 3u);
  ASSERT_LT(sink.paths.size(), all.size());
  EXPECT_FALSE(sink.paths.empty());
  EXPECT_EQ(sink.paths, Moves(all.begin(), all.begin() + sink.paths.size()));
}

// The points of a path given as move letters.
void PointsOf(const std::string& moves, PathArray& X, PathArray& Y) {
  X[0] = Y[0] = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const char m = moves[i];
    X[i + 1] = X[i] + (m == 'R') - (m == 'L');
    Y[i + 1] = Y[i] + (m == 'D') - (m == 'U');
  }
}

TEST(FastSearchTest, StartedAtAPathListsItAndEveryPathAfterItInOrder) {
  const struct {
    int rows, columns;
    bool rules;
  } kGrids[] = {{1, 1, true}, {1, 5, true}, {5, 1, true}, {2, 2, true}, {3, 5, true}, {4, 4, true},
                {5, 5, true}, {4, 6, true}, {6, 5, true}, {5, 5, false}, {4, 4, false}};
  for (const auto& g : kGrids) {
    SCOPED_TRACE(Size(g.rows, g.columns) + (g.rules ? "" : ", every rule off"));
    const Moves all = RecursiveListing(g.rows, g.columns);
    // The first path, the last, and some between.
    for (std::size_t i = 0; i < all.size(); i += std::max<std::size_t>(1, all.size() / 7)) {
      for (const std::size_t from : {i, all.size() - 1 - i}) {
        PathArray X{}, Y{};
        PointsOf(all[from], X, Y);
        RecordingSink sink;
        const RunTally tally = FastSearchFrom(g.rows, g.columns, X, Y, sink, g.rules ? FastRules{} : NoRules());
        EXPECT_FALSE(tally.Stopped);
        ASSERT_EQ(sink.paths, Moves(all.begin() + static_cast<std::ptrdiff_t>(from), all.end())) << "from " << from;
      }
    }
  }
}

TEST(FastSearchTest, RefusesToStartAtWhatIsNoPathOfTheGrid) {
  const std::vector<std::string> kNoPaths = {
      "RRRDLLLDRRRDLU",  // enters a cell twice
      "RRRDDLLULDDRR",   // ends short of the corner
      "RRRRDLLULDDRRR",  // leaves the grid
      "DDDRUUURDRDLRD",  // steps back onto itself
  };
  for (const std::string& moves : kNoPaths) {
    SCOPED_TRACE(moves);
    PathArray X{}, Y{};
    PointsOf(moves, X, Y);
    RecordingSink sink;
    EXPECT_THROW(FastSearchFrom(4, 4, X, Y, sink), Exception);
    EXPECT_TRUE(sink.paths.empty());
  }
}

TEST(FastSearchTest, RefusesSidesOutsideOneToSixteen) {
  for (const auto& [rows, columns] : {std::pair{0, 3}, {3, 0}, {17, 2}, {2, 17}}) {
    SCOPED_TRACE(Size(rows, columns));
    RecordingSink sink;
    EXPECT_THROW(FastSearch(rows, columns, sink), Exception);
    EXPECT_TRUE(sink.paths.empty());
  }
}

}  // namespace
}  // namespace zenkora
