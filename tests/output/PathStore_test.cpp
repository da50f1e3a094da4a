#include "output/PathStore.h"

#include <limits>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/Commands.h"
#include "search/MoveLetters.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora {
namespace {

// A run's host that also keeps every drawn path in store.
struct KeepingHost : fakes::FakeHost {
  KeepingHost(int rows, int columns, PathStore& store) : FakeHost(rows, columns) {
    store.Reset(rows, columns);
    keep = &store;
  }
};

std::vector<std::string> Rebuilt(const PathStore& store) {
  std::vector<std::string> out;
  PathArray X{}, Y{};
  for (std::size_t i = 0; i < store.Kept(); ++i) {
    store.Path(i, X, Y);
    out.push_back(MoveLetters(X, Y, store.MoveCount()));
  }
  return out;
}

TEST(PathStoreTest, GivesBackEveryPathOfARunInItsOrder) {
  // Move counts of 0, 2, 11 and 24: none, part of a byte, a ragged last
  // byte and whole bytes.
  const struct {
    int rows, columns;
  } grids[] = {{1, 1}, {2, 2}, {3, 4}, {5, 5}, {1, 16}, {4, 5}};
  // Blocks of 7 bytes hold one to seven paths each, so that paths are
  // found across many block boundaries.
  for (const std::size_t blockBytes : {PathStore::kDefaultBlockBytes, std::size_t{7}}) {
    for (const auto& g : grids) {
      SCOPED_TRACE(std::to_string(g.rows) + " x " + std::to_string(g.columns) + ", blocks of " +
                   std::to_string(blockBytes));
      PathStore store(PathStore::kDefaultByteLimit, blockBytes);
      KeepingHost host(g.rows, g.columns, store);
      SearchState s;
      RunRecursiveSearch(s, host);
      ASSERT_FALSE(host.solutions.empty());
      EXPECT_EQ(store.Added(), host.solutions.size());
      EXPECT_EQ(store.Kept(), host.solutions.size());
      EXPECT_EQ(store.MoveCount(), s.MoveCount);
      EXPECT_EQ(Rebuilt(store), host.solutions);
      for (std::size_t i = 0; i < store.Kept(); ++i) EXPECT_EQ(store.Moves(i), host.solutions[i]);
    }
  }
}

TEST(PathStoreTest, CountsButDropsPathsBeyondItsLimitAndForgetsAllOnReset) {
  // A 3 x 4 path has 11 moves: 3 bytes each, so 10 bytes hold three.
  PathStore store(10);
  KeepingHost host(3, 4, store);
  SearchState s;
  RunCounterSearch(s, host);
  ASSERT_EQ(host.solutions.size(), 4u);
  EXPECT_EQ(store.Added(), 4u);
  EXPECT_EQ(store.Kept(), 3u);
  EXPECT_EQ(store.Reached(), PathStore::Limit::Bytes);
  EXPECT_EQ(Rebuilt(store),
            std::vector<std::string>(host.solutions.begin(), host.solutions.begin() + 3));

  store.SetSeed(7);
  EXPECT_EQ(store.Seed(), 7u);
  store.Reset(2, 2);
  EXPECT_EQ(store.Added(), 0u);
  EXPECT_EQ(store.Kept(), 0u);
  EXPECT_EQ(store.MoveCount(), 2);
  EXPECT_EQ(store.Seed(), std::nullopt) << "a seed outlived its paths";
  EXPECT_EQ(store.Reached(), PathStore::Limit::None);
}

// Each block asks first for the memory left; the one that would take it
// below the headroom is not taken, and the rest of the run is counted only.
TEST(PathStoreTest, StopsKeepingBeforeTheMemoryLeftFallsBelowItsHeadroom) {
  // 5 x 5: 24 moves, 6 bytes a path; blocks of 12 bytes hold two. There is
  // room above the headroom for two and a half blocks, less each block.
  int asked = 0;
  PathStore store(PathStore::kDefaultByteLimit, 12,
                  [&] { return PathStore::kHeadroomBytes + 30 - 12 * asked++; });
  KeepingHost host(5, 5, store);
  SearchState s;
  RunRecursiveSearch(s, host);
  ASSERT_EQ(host.solutions.size(), 104u);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(store.Added(), 104u);
  EXPECT_EQ(store.Kept(), 4u);
  EXPECT_EQ(store.Reached(), PathStore::Limit::Memory);
  EXPECT_EQ(Rebuilt(store),
            std::vector<std::string>(host.solutions.begin(), host.solutions.begin() + 4));
}

// A path is counted only once there is room for it: one whose block the
// system refuses leaves the store as it was, and the run's error says why.
TEST(PathStoreTest, APathWhoseBlockCannotBeHadIsNotCounted) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer ends the program on an allocation this large";
#endif
  constexpr std::size_t huge = std::size_t{1} << 46;  // 64 TB
  PathStore store(huge, huge, [] { return std::numeric_limits<std::uint64_t>::max(); });
  store.Reset(2, 2);
  const PathArray X{0, 1, 1}, Y{0, 0, 1};
  EXPECT_THROW(store.Add(X, Y), std::bad_alloc);
  EXPECT_EQ(store.Added(), 0u);
  EXPECT_EQ(store.Kept(), 0u);
}

}  // namespace
}  // namespace zenkora
