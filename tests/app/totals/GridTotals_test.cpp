#include "app/totals/GridTotals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace zenkora {
namespace {

// A total source that knows a few grids, gives nothing for 2 x 2, fails
// for 6 x 6 as a count that runs out of memory would, and, while held,
// waits for release or cancel before it answers. It notes every call and
// whether the call saw cancel.
struct FakeSource {
  struct State {
    std::mutex mutex;
    std::vector<std::pair<int, int>> calls;
    int cancelled = 0;
    std::atomic<bool> hold{false};
    std::atomic<bool> release{false};
  };
  std::shared_ptr<State> state = std::make_shared<State>();

  TotalSource Source() const {
    return [state = state](int rows, int columns, CountWatch& watch) -> std::optional<PathCount> {
      {
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->calls.push_back({rows, columns});
      }
      // Held, it tells that it has reached the third cell of ten.
      watch.cells = 10;
      watch.cell = 3;
      while (state->hold && !state->release && !watch.cancel)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (watch.cancel) {
        const std::lock_guard<std::mutex> lock(state->mutex);
        ++state->cancelled;
        return std::nullopt;
      }
      if (rows == 6 && columns == 6) throw std::bad_alloc();
      const struct {
        int rows, columns;
        PathCount total;
      } known[] = {{3, 4, 4}, {5, 5, 104}, {7, 7, 111712}, {9, 9, 2688307514u}};
      for (const auto& k : known)
        if (k.rows == rows && k.columns == columns) return k.total;
      return std::nullopt;
    };
  }
  std::size_t Calls() const {
    const std::lock_guard<std::mutex> lock(state->mutex);
    return state->calls.size();
  }
  int Cancelled() const {
    const std::lock_guard<std::mutex> lock(state->mutex);
    return state->cancelled;
  }
};

// Waits for done() up to a bound that only a fault reaches.
bool Eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(GridTotalsTest, CountsQuickGridsAtOnceAndRemembersTheLastAnswer) {
  FakeSource fake;
  GridTotals totals(fake.Source());
  const struct {
    int rows, columns;
    std::optional<PathCount> total;
    std::size_t callsAfter;
    const char* error;
  } asks[] = {
      {5, 5, 104, 1, nullptr},
      {5, 5, 104, 1, nullptr},           // remembered
      {3, 4, 4, 2, nullptr},
      {5, 5, 104, 3, nullptr},           // only the last is remembered
      {2, 2, std::nullopt, 4, nullptr},  // no total is an answer too
      {2, 2, std::nullopt, 4, nullptr},
      {6, 6, std::nullopt, 5, "Not enough memory while counting the paths of the 6 x 6 grid."},
      {6, 6, std::nullopt, 6, "Not enough memory while counting the paths of the 6 x 6 grid."},
  };
  for (const auto& a : asks) {
    SCOPED_TRACE(std::to_string(a.rows) + " x " + std::to_string(a.columns) + ", call " +
                 std::to_string(a.callsAfter));
    const GridTotals::Total t = totals.Ask(a.rows, a.columns);
    EXPECT_EQ(t.rows, a.rows);
    EXPECT_EQ(t.columns, a.columns);
    EXPECT_EQ(t.total, a.total);
    EXPECT_FALSE(t.counting);
    EXPECT_EQ(fake.Calls(), a.callsAfter);
    EXPECT_EQ(t.error ? std::string(t.error->what()) : "", a.error ? a.error : "");
  }
  // A total learnt otherwise is remembered as well; a new source forgets.
  totals.Remember(9, 9, 2688307514u);
  EXPECT_EQ(totals.Ask(9, 9).total, std::optional<PathCount>(2688307514u));
  EXPECT_EQ(fake.Calls(), 6u);
  totals.SetSource(fake.Source());
  EXPECT_EQ(totals.Ask(9, 9).total, std::optional<PathCount>(2688307514u));
  EXPECT_EQ(fake.Calls(), 7u);
  totals.SetSource(nullptr);
  EXPECT_FALSE(totals.HasSource());
  const GridTotals::Total none = totals.Ask(9, 9);
  EXPECT_EQ(none.total, std::nullopt);
  EXPECT_FALSE(none.counting);
}

TEST(GridTotalsTest, CountsWideGridsBesideAndHandsTheTotalOverOnceItArrives) {
  FakeSource fake;
  fake.state->hold = true;
  GridTotals totals(fake.Source());
  totals.QuickCountSide = 6;
  const GridTotals::Total asked = totals.Ask(7, 7);
  EXPECT_TRUE(asked.counting);
  EXPECT_EQ(asked.total, std::nullopt);
  EXPECT_TRUE(totals.Counting());
  ASSERT_TRUE(Eventually([&] { return fake.Calls() == 1; }));
  EXPECT_EQ(totals.Arrived(), std::nullopt) << "arrived while the count was held";
  ASSERT_TRUE(totals.Progress().has_value());
  EXPECT_EQ(totals.Progress()->Cell, 3);
  EXPECT_EQ(totals.Progress()->Cells, 10);

  fake.state->release = true;
  std::optional<GridTotals::Total> arrived;
  ASSERT_TRUE(Eventually([&] { return (arrived = totals.Arrived()).has_value(); }));
  EXPECT_EQ(arrived->rows, 7);
  EXPECT_EQ(arrived->total, std::optional<PathCount>(111712));
  EXPECT_FALSE(totals.Counting());
  EXPECT_EQ(totals.Progress(), std::nullopt) << "no count going on";
  EXPECT_EQ(totals.Arrived(), std::nullopt) << "handed over twice";
  // Remembered: asked again, no second count.
  EXPECT_EQ(totals.Ask(7, 7).total, std::optional<PathCount>(111712));
  EXPECT_EQ(fake.Calls(), 1u);

  // A failing count beside brings its reason.
  const GridTotals::Total failing = totals.Ask(6, 6);
  EXPECT_FALSE(failing.counting) << "6 x 6 is quick";
  totals.QuickCountSide = 5;
  ASSERT_TRUE(totals.Ask(6, 6).counting);
  ASSERT_TRUE(Eventually([&] { return (arrived = totals.Arrived()).has_value(); }));
  EXPECT_EQ(arrived->total, std::nullopt);
  ASSERT_TRUE(arrived->error.has_value());
  EXPECT_STREQ(arrived->error->what(), "Not enough memory while counting the paths of the 6 x 6 grid.");
}

TEST(GridTotalsTest, GivesUpACountBesideForANewOneOrWhenTold) {
  FakeSource fake;
  fake.state->hold = true;
  GridTotals totals(fake.Source());
  totals.QuickCountSide = 0;
  ASSERT_TRUE(totals.Ask(7, 7).counting);
  ASSERT_TRUE(totals.Ask(9, 9).counting);
  ASSERT_TRUE(Eventually([&] { return fake.Cancelled() == 1; })) << "the first count went on";
  totals.GiveUp();
  EXPECT_FALSE(totals.Counting());
  ASSERT_TRUE(Eventually([&] { return fake.Cancelled() == 2; })) << "the second count went on";
  EXPECT_EQ(totals.Arrived(), std::nullopt);
  // Nothing given up was remembered.
  EXPECT_TRUE(totals.Ask(9, 9).counting);
}

}  // namespace
}  // namespace zenkora
