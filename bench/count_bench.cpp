// Counts the large square grids and prints the count, the seconds and the
// largest frontier table; with --sample, times the sampler instead: building
// its weights (the first sample) and each further sample.
//   count_bench [sides...]           default 13 14 15 16
//   count_bench --sample [sides...]  default 15 16
// Run under /usr/bin/time -v for the peak memory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "count/FrontierCount.h"

namespace {

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Count(int side) {
  const auto start = std::chrono::steady_clock::now();
  const zenkora::CountResult r = zenkora::CountPaths(side, side);
  std::printf("%2d x %-2d  %.3f s  peak states %llu  paths %s\n", side, side, Since(start),
              static_cast<unsigned long long>(r.MaxStates), zenkora::ToGroupedDecimal(r.Paths).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  bool sample = false;
  std::vector<int> sides;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sample") == 0) sample = true;
    else sides.push_back(std::atoi(argv[i]));
  }
  try {
    if (sample) {
      std::fprintf(stderr, "sampler not built yet\n");
      return 1;
    }
    if (sides.empty()) sides = {13, 14, 15, 16};
    for (int side : sides) Count(side);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "count_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
