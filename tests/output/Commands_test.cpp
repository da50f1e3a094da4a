/*
 * Runs the search commands against a FakeHost and checks what they leave behind: the paths drawn,
 * the count shown, the height of the sheet and the log of canvas and printer calls. The expected
 * values come from a second run, either a bare enumerator writing to a RecordingSink or another
 * command on its own host. Each run gets a fresh SearchState, which the command fills from the
 * grid size set in the host's controls. Stops, limits and seeded sampling are checked the same
 * way.
 */
#include "output/Commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "output/Sheet.h"
#include "tests/fakes/FakeHost.h"
#include "tests/fakes/RecordingSink.h"

namespace zenkora {
namespace {

using fakes::FakeHost;
using fakes::RecordingSink;

// Pairs a command that draws on a host with the enumerator that hands the same paths to a sink.
// enumerate may be null where a test calls only run.
struct Command {
  const char* name;
  RunTally (*run)(SearchState&, RunHost&);
  RunTally (*enumerate)(SearchState&, PathSink&);
};
const Command kCommands[] = {
    {"counter", [](SearchState& s, RunHost& h) { return RunCounterSearch(s, h); },
     [](SearchState& s, PathSink& k) { return CounterSearch(s, k); }},
    {"recursive", [](SearchState& s, RunHost& h) { return RunRecursiveSearch(s, h); },
     [](SearchState& s, PathSink& k) { return RecursiveSearch(s, k); }},
};

TEST(CommandsTest, CountDrawAndShowEveryPathTheEnumeratorFinds) {
  const int grids[][2] = {{1, 1}, {2, 2}, {3, 3}, {3, 5}, {4, 4}, {5, 3}, {4, 5}};
  for (const Command& c : kCommands) {
    for (const auto& g : grids) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(g[0]) + " x " + std::to_string(g[1]));
      SearchState s;
      FakeHost host(g[0], g[1]);
      const RunTally tally = c.run(s, host);

      SearchState t;
      // The enumerator has no host to read the grid size from, so the state must be set up before
      // it is called.
      SetSearchParameters(t, ItemIndexOfSide(g[0]), ItemIndexOfSide(g[1]));
      RecordingSink sink;
      const RunTally expected = c.enumerate(t, sink);

      EXPECT_EQ(host.solutions, sink.paths);
      EXPECT_EQ(tally.Steps, expected.Steps);
      EXPECT_EQ(s.SolutionCount, static_cast<int>(sink.paths.size()));
      EXPECT_EQ(host.su.Text(), std::to_string(sink.paths.size()));
      // Integer division rounds the tiles up to whole rows: with 7 in a row, 7 paths give (7 - 1)
      // / 7 + 1 = 1 row and 8 paths give 2.
      EXPECT_EQ(host.image.height, s.TileHeight * ((s.SolutionCount - 1) / TilesPerRow(s) + 1) + 60);
      EXPECT_EQ(s.PageIndex, 0);
    }
  }
}

TEST(CommandsTest, AStoppedRunFinishesLikeAnExhaustedOne) {
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.name);
    SearchState s;
    FakeHost host(5, 5);
    // Asks for a stop at the first keep-alive that reports at least one full interval of steps.
    host.stopWhen = [](const RunProgress& p) { return p.Steps >= kKeepAliveInterval; };
    const RunTally tally = c.run(s, host);
    EXPECT_TRUE(tally.Stopped);
    // 5 x 5 has 104 paths, so fewer shows that the stop came before the search was exhausted.
    EXPECT_LT(s.SolutionCount, 104);
    // A run stopped before its first path leaves the count blank instead of showing 0.
    EXPECT_EQ(host.su.Text(), s.SolutionCount == 0 ? "" : std::to_string(s.SolutionCount));
    // With no path, (0 - 1) / 7 truncates to 0, so the sheet still has the height of one row.
    EXPECT_EQ(host.image.height, s.TileHeight * ((s.SolutionCount - 1) / 7 + 1) + 60);
  }
}

TEST(CommandsTest, ARunWithALimitOutputsExactlyTheFirstPathsUpToIt) {
  // Only run is called in this test, so the fast search needs no enumerator.
  const Command fast = {"fast", [](SearchState& s, RunHost& h) { return RunFastSearch(s, h); },
                        nullptr};
  std::vector<Command> commands(std::begin(kCommands), std::end(kCommands));
  commands.push_back(fast);
  for (const Command& c : commands) {
    // 5 x 5 has 104 paths, a few between two keep-alives: the search meets
    // more paths after the limit before it is asked to stop.
    for (const std::int64_t limit : {1, 7, 60}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(limit));
      SearchState s, t;
      // Both hosts see the same grid; all keeps the default of no limit and so supplies the full
      // listing to cut from.
      FakeHost all(5, 5), limited(5, 5);
      all.print.SetChecked(true);
      limited.print.SetChecked(true);
      limited.limit = limit;
      c.run(s, all);
      c.run(t, limited);
      // Must be an ASSERT: with fewer paths, begin() + limit below would run past the end of the
      // vector.
      ASSERT_GT(all.solutions.size(), static_cast<std::size_t>(limit));
      EXPECT_EQ(limited.solutions,
                std::vector<std::string>(all.solutions.begin(), all.solutions.begin() + limit));
      EXPECT_EQ(t.SolutionCount, limit);
      EXPECT_EQ(limited.su.Text(), std::to_string(limit));
      // At 7 tiles a row, a limit of 60 gives (60 - 1) / 7 + 1 = 9 rows.
      EXPECT_EQ(limited.image.height, t.TileHeight * ((limit - 1) / TilesPerRow(t) + 1) + 60);
      // As many tiles printed as drawn, and the job ended.
      const auto starts = [&](const char* call) {
        return std::count_if(limited.log.begin(), limited.log.end(),
                             [&](const std::string& l) { return l.rfind(call, 0) == 0; });
      };
      EXPECT_EQ(starts("print MoveTo "), limit);
      EXPECT_EQ(starts("print EndDoc"), 1);
    }
  }
}

TEST(CommandsTest, TheFastSearchDrawsAndPrintsWhatTheRecursiveSearchDoes) {
  const int grids[][2] = {{1, 1}, {1, 6}, {2, 2}, {3, 4}, {4, 4}, {5, 5}, {4, 6}, {6, 5}};
  for (const auto& g : grids) {
    SCOPED_TRACE(std::to_string(g[0]) + " x " + std::to_string(g[1]));
    SearchState s, t;
    FakeHost recursive(g[0], g[1]), fast(g[0], g[1]);
    recursive.print.SetChecked(true);
    fast.print.SetChecked(true);
    RunRecursiveSearch(s, recursive);
    RunFastSearch(t, fast);
    // Every sheet and printer call, page breaks included, in order.
    EXPECT_EQ(fast.log, recursive.log);
    // Setting the count text or the sheet's height writes nothing to the log, so both are compared
    // separately.
    EXPECT_EQ(fast.su.Text(), recursive.su.Text());
    EXPECT_EQ(fast.image.height, recursive.image.height);
  }
}

TEST(CommandsTest, SamplesAreTilesOfRealPathsAndTheSeedRepeatsThem) {
  SearchState r;
  FakeHost listing(4, 5);
  RunRecursiveSearch(r, listing);
  const std::set<std::string> paths(listing.solutions.begin(), listing.solutions.end());

  // Draws 150 samples with printing on, so that comparing two logs covers the printer as well as
  // the sheet.
  auto sample = [](std::uint64_t seed, FakeHost& host) {
    SearchState s;
    host.print.SetChecked(true);
    const SampleTally t = RunSample(s, host, 150, seed);
    EXPECT_EQ(s.SolutionCount, 150);
    return t;
  };
  FakeHost a(4, 5), b(4, 5), c(4, 5);
  const SampleTally ta = sample(7, a);
  sample(7, b);
  sample(8, c);
  EXPECT_EQ(ta.Total, 20u);
  // A sampling run counts each draw as one step.
  EXPECT_EQ(ta.Tally.Steps, 150u);
  EXPECT_FALSE(ta.Tally.Stopped);
  ASSERT_EQ(a.solutions.size(), 150u);
  for (const std::string& p : a.solutions) EXPECT_TRUE(paths.count(p)) << p;
  // A fair draw misses one of 20 paths in 150 draws about once in a hundred
  // seeds; this seed is fixed, so a miss here means the draw is biased.
  EXPECT_EQ(std::set<std::string>(a.solutions.begin(), a.solutions.end()), paths);
  // Seed 7 twice must give the same calls in the same order, while seed 8 must give other paths.
  EXPECT_EQ(a.log, b.log);
  EXPECT_NE(a.solutions, c.solutions);
  EXPECT_EQ(a.su.Text(), "150");
}

TEST(CommandsTest, ASamplingRunStopsBetweenDraws) {
  SearchState s;
  FakeHost host(3, 3);
  // Stops far short of the 1000 draws asked for.
  host.stopWhen = [](const RunProgress& p) { return p.Solutions >= 64; };
  const SampleTally t = RunSample(s, host, 1000, 1);
  EXPECT_TRUE(t.Tally.Stopped);
  // Exactly 64 holds only if the host is asked as soon as the 64th sample is drawn; asking later
  // would leave more tiles.
  EXPECT_EQ(s.SolutionCount, 64);
  EXPECT_EQ(host.image.height, s.TileHeight * ((64 - 1) / TilesPerRow(s) + 1) + 60);
}

}  // namespace
}  // namespace zenkora
