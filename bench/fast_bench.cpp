// Wall-clock time of the fast search, counting its paths without drawing
// them. With no arguments it times 6 x 7 and 7 x 7, three runs each, and
// prints the best; `fast_bench ROWS COLS` runs one grid once (8 x 8 takes
// minutes), printing its progress every ten seconds on stderr;
// `fast_bench ROWS COLS --list` prints each path as `zenkora-cli --list`
// does, so the two listings can be compared.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "search/FastSearch.h"
#include "search/MoveLetters.h"

namespace zenkora {
namespace {

using Clock = std::chrono::steady_clock;

class CountingSink : public PathSink {
 public:
  explicit CountingSink(bool list, bool progress) : list_(list), progress_(progress) {}
  void Solution(const PathArray& X, const PathArray& Y, int moveCount) override {
    ++solutions;
    if (list_) std::printf("%s\n", MoveLetters(X, Y, moveCount).c_str());
  }
  bool KeepAlive(const RunProgress& p) override {
    if (progress_ && Clock::now() >= next_) {
      next_ = Clock::now() + std::chrono::seconds(10);
      std::fprintf(stderr, "  %.0f s: %llu nodes, %d paths\n", Seconds(), 
                   static_cast<unsigned long long>(p.Steps), p.Solutions);
    }
    return false;
  }
  double Seconds() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
  }
  long long solutions = 0;

 private:
  bool list_;
  bool progress_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point next_ = start_ + std::chrono::seconds(10);
};

struct Timing {
  double seconds;
  long long solutions;
  unsigned long long nodes;
};

Timing TimeOnce(int rows, int columns, bool progress) {
  CountingSink sink(false, progress);
  const auto start = Clock::now();
  const RunTally tally = FastSearch(rows, columns, sink);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return Timing{seconds, sink.solutions, tally.Steps};
}

void Report(int rows, int columns, const Timing& t) {
  std::printf("%d x %d: %lld paths, %llu nodes (%.1f a path), %.3f s, %.1f ns a node\n", rows,
              columns, t.solutions, t.nodes, double(t.nodes) / double(t.solutions ? t.solutions : 1),
              t.seconds, t.seconds * 1e9 / double(t.nodes ? t.nodes : 1));
}

int Main(int argc, char** argv) {
  if (argc == 1) {
    for (const auto& [rows, columns] : {std::pair{6, 7}, std::pair{7, 7}}) {
      Timing best{1e300, 0, 0};
      for (int round = 0; round < 3; ++round) {
        const Timing t = TimeOnce(rows, columns, false);
        if (t.seconds < best.seconds) best = t;
      }
      Report(rows, columns, best);
    }
    return 0;
  }
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--list") != 0)) {
    std::fprintf(stderr, "usage: fast_bench [ROWS COLS [--list]]\n");
    return 2;
  }
  const int rows = std::atoi(argv[1]);
  const int columns = std::atoi(argv[2]);
  if (argc == 4) {
    CountingSink sink(true, false);
    FastSearch(rows, columns, sink);
    std::printf("solutions: %lld\n", sink.solutions);
    return 0;
  }
  Report(rows, columns, TimeOnce(rows, columns, true));
  return 0;
}

}  // namespace
}  // namespace zenkora

int main(int argc, char** argv) {
  try {
    return zenkora::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fast_bench: %s\n", e.what());
    return 1;
  }
}
