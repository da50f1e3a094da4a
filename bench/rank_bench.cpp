// Times paths by number (PathRanker) and checks them where a test suite
// has no time to.
//   rank_bench [SIDES...]             default 9 12: per square grid, the
//                                     build, then Unrank and Rank of numbers
//                                     spread over its paths (first, last,
//                                     powers of ten, random)
//   rank_bench --check ROWS COLS      every path of the listing: Unrank(n)
//                                     is the nth path, Rank(it) is n
//   rank_bench --spread ROWS COLS K   K numbers spread over the paths: the
//                                     path is valid, Rank gives n back, and
//                                     the fast search started at it lists
//                                     exactly paths n..n+999
// Exit status 1 on any disagreement. Run under /usr/bin/time -v for the
// peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "count/PathRank.h"
#include "search/FastSearch.h"
#include "search/MoveLetters.h"
#include "search/NumberText.h"

namespace {

using zenkora::PathArray;
using zenkora::PathCount;
using zenkora::PathRanker;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The process's CPU seconds so far, all threads: on a shared machine the
// wall clock also counts the others' work.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string Text(PathCount n) { return zenkora::ToDecimal(n); }

// First, last, the powers of ten below the total, then random numbers, k in
// all (at least the first four).
std::vector<PathCount> Spread(PathCount total, int k) {
  std::vector<PathCount> numbers = {1, total};
  for (PathCount p = 10; p < total && static_cast<int>(numbers.size()) < k; p *= 10) numbers.push_back(p);
  std::mt19937_64 rng(20261215);
  while (static_cast<int>(numbers.size()) < k)
    numbers.push_back(((PathCount{rng()} << 64) | rng()) % total + 1);
  return numbers;
}

struct Listing : zenkora::PathSink {
  std::vector<std::string> Paths;
  std::size_t Most = 0;  // stop once this many are listed (0: never)
  void Solution(const PathArray& X, const PathArray& Y, int moves) override {
    if (Most == 0 || Paths.size() < Most) Paths.push_back(zenkora::MoveLetters(X, Y, moves));
  }
  bool KeepAlive(const zenkora::RunProgress&) override { return Most != 0 && Paths.size() >= Most; }
};

// The recursive search's order of two paths' letters: R, D, L, U.
bool Before(const std::string& a, const std::string& b) {
  static const std::string kOrder = "RDLU";
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return kOrder.find(a[i]) < kOrder.find(b[i]);
  return a.size() < b.size();
}

std::string Letters(PathRanker& ranker, PathCount n, int moves) {
  PathArray X{}, Y{};
  ranker.Unrank(n, X, Y);
  return zenkora::MoveLetters(X, Y, moves);
}

void Time(int side) {
  const auto start = Clock::now();
  PathRanker ranker(side, side);
  const double build = Since(start);
  const int moves = zenkora::MoveCountOf(side, side);
  const int count = side <= 10 ? 100 : side <= 12 ? 20 : 3;
  std::vector<double> unrank, rank;
  double unrankCpu = 0;
  for (const PathCount n : Spread(ranker.Total(), count)) {
    auto t = Clock::now();
    const double cpu = CpuSeconds();
    const std::string path = Letters(ranker, n, moves);
    unrank.push_back(Since(t));
    unrankCpu += CpuSeconds() - cpu;
    t = Clock::now();
    const PathCount back = *ranker.Rank(path);
    rank.push_back(Since(t));
    if (back != n) std::printf("  DISAGREES: path %s ranks %s\n", Text(n).c_str(), Text(back).c_str());
  }
  auto stats = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    char text[96];
    std::snprintf(text, sizeof text, "mean %.1f ms, median %.1f ms, most %.1f ms", 1e3 * sum / v.size(),
                  1e3 * v[v.size() / 2], 1e3 * v.back());
    return std::string(text);
  };
  std::printf("%2d x %-2d  build %.3f s  unrank: %s, CPU %.1f ms  rank: %s  (%d numbers)\n", side, side,
              build, stats(unrank).c_str(), 1e3 * unrankCpu / count, stats(rank).c_str(), count);
}

bool Check(int rows, int columns) {
  Listing all;
  zenkora::FastSearch(rows, columns, all);
  PathRanker ranker(rows, columns);
  const int moves = zenkora::MoveCountOf(rows, columns);
  bool agree = ranker.Total() == all.Paths.size();
  const auto start = Clock::now();
  for (std::size_t n = 1; n <= all.Paths.size(); ++n) {
    const std::string path = Letters(ranker, n, moves);
    const PathCount back = *ranker.Rank(all.Paths[n - 1]);
    if (path != all.Paths[n - 1] || back != n) {
      std::printf("  DISAGREES at %zu: %s, ranks %s\n", n, path.c_str(), Text(back).c_str());
      agree = false;
    }
  }
  std::printf("%d x %d  every path: %zu  %s  (%.1f s)\n", rows, columns, all.Paths.size(),
              agree ? "agree" : "DISAGREE", Since(start));
  return agree;
}

bool SpreadCheck(int rows, int columns, int k) {
  PathRanker ranker(rows, columns);
  const int moves = zenkora::MoveCountOf(rows, columns);
  const PathCount total = ranker.Total();
  bool agree = true;
  const auto start = Clock::now();
  for (const PathCount n : Spread(total, k)) {
    PathArray X{}, Y{};
    ranker.Unrank(n, X, Y);
    const std::string first = zenkora::MoveLetters(X, Y, moves);
    const bool ranks = *ranker.Rank(first) == n;
    // From n on: the last of the block ranks n + 999 (or is the last path),
    // and the listing rises strictly, so it holds every number between.
    Listing from;
    from.Most = 1000;
    zenkora::FastSearchFrom(rows, columns, X, Y, from);
    const std::size_t expected = static_cast<std::size_t>(std::min<PathCount>(1000, total - n + 1));
    bool block = from.Paths.size() == expected && from.Paths.front() == first;
    for (std::size_t i = 1; block && i < from.Paths.size(); ++i) block = Before(from.Paths[i - 1], from.Paths[i]);
    block = block && *ranker.Rank(from.Paths.back()) == n + expected - 1;
    // And a few of the block unranked one by one.
    for (const std::size_t i : {std::size_t{1}, expected / 2, expected - 1})
      if (i < expected) block = block && Letters(ranker, n + i, moves) == from.Paths[i];
    if (!ranks || !block) {
      std::printf("  DISAGREES at %s: %s%s\n", Text(n).c_str(), ranks ? "" : "rank ", block ? "" : "block");
      agree = false;
    }
  }
  std::printf("%d x %d  %d numbers spread over %s paths, each with the 1000 after it: %s  (%.1f s)\n", rows,
              columns, k, Text(total).c_str(), agree ? "agree" : "DISAGREE", Since(start));
  return agree;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 4 && std::strcmp(argv[1], "--check") == 0) return Check(std::atoi(argv[2]), std::atoi(argv[3])) ? 0 : 1;
    if (argc >= 5 && std::strcmp(argv[1], "--spread") == 0)
      return SpreadCheck(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])) ? 0 : 1;
    std::vector<int> sides;
    for (int i = 1; i < argc; ++i) sides.push_back(std::atoi(argv[i]));
    if (sides.empty()) sides = {9, 12};
    for (int side : sides) Time(side);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rank_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
