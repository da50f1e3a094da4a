// The exact number of paths of a grid, counted on a thread of its own so
// that a run never waits for it: only the thread that runs the search and
// the window touches the window, and picks the number up when it is ready.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "count/FrontierCount.h"
#include "search/Exception.h"

namespace zenkora {

// What a count shares with the window while it goes on: the window's wish
// to give it up, and how far the count has got.
struct CountWatch {
  std::atomic<bool> cancel{false};
  std::atomic<int> cell{0};
  std::atomic<int> cells{0};  // 0 until the count tells
};

// Counts the paths of a rows x columns grid, or gives nothing when it was
// cancelled or knows no total; throws when it fails. May be called on any
// thread; should give up soon once watch.cancel is set, and may tell
// watch how far it has got.
using TotalSource =
    std::function<std::optional<PathCount>(int rows, int columns, CountWatch& watch)>;

// The frontier counter as a TotalSource. It looks at cancel between cells,
// so that even a 16 x 16 count, which takes seconds, gives up within a
// fraction of one; a count given up gives nothing. It tells the cell it
// has reached.
TotalSource CountedTotals();

// What a count of rows x columns is doing, for a message: "counting the
// paths of the 9 x 9 grid".
std::string CountingWhat(int rows, int columns);

class TotalCount {
 public:
  struct Result {
    int rows = 0;
    int columns = 0;
    std::optional<PathCount> total;
    // Why there is no total, when the count failed.
    std::optional<Exception> error;
  };

  TotalCount() = default;
  // Asks a count still going to give up, and leaves it to end alone.
  ~TotalCount();
  TotalCount(const TotalCount&) = delete;
  TotalCount& operator=(const TotalCount&) = delete;

  // Starts counting on a new thread; a count still going is given up.
  void Start(TotalSource source, int rows, int columns);
  // Gives up the count going, if any.
  void Cancel();
  // True from Start until its result has been taken or it was given up.
  bool Pending() const { return job_ != nullptr; }
  // How far the pending count has got, once it has told.
  std::optional<CountProgress> Progress() const;
  // The result once it is ready, then nothing until the next Start.
  std::optional<Result> Take();

 private:
  struct Job;
  std::shared_ptr<Job> job_;
};

}  // namespace zenkora
