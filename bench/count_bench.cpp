// Counts the large square grids and prints the count, the seconds, the
// largest frontier layer and the passes, and checks the published counts up
// to 17 x 17 (past 2^128); with --sample, times the sampler instead:
// building its weights (the first sample) and each further sample; with
// --along, counts 5 x 22 (or ROWS x COLS) with the frontier along the
// longer side, 22 positions wide, against its published count.
//   count_bench [sides...]           default 13 14 15 16 17
//   count_bench --sample [sides...]  default 15 16
//   count_bench --along [ROWS COLS]  default 5 22 (7 GB)
// Run under /usr/bin/time -v for the peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "count/FrontierCount.h"
#include "count/PathSampler.h"
#include "search/NumberText.h"

namespace {

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Published counts (OEIS A001184 for odd sides, A121788 for even ones) for
// the sizes too slow for the sanitizer test run.
const char* Published(int side) {
  switch (side) {
    case 13: return "17337631013706758184626";
    case 14: return "1998903003325610328086958408";
    case 15: return "4628650743368437273677525554148";
    case 16: return "2937440223891635053435045277805847436";
    case 17: return "27478778338807945303765092195103685118924";
    default: return nullptr;
  }
}

// False when a published count disagrees.
bool Count(int side) {
  const auto start = std::chrono::steady_clock::now();
  const zenkora::ExactCount r = zenkora::CountPathsExactly(side, side);
  const double seconds = Since(start);
  const char* known = Published(side);
  const bool agrees = known == nullptr || r.Paths == known;
  std::printf("%2d x %-2d  %.3f s  largest layer %llu states  %d pass%s  paths %s%s\n", side, side, seconds,
              static_cast<unsigned long long>(r.MaxStates), r.Passes, r.Passes == 1 ? "" : "es",
              zenkora::GroupDigits(r.Paths).c_str(),
              known == nullptr ? "" : agrees ? "  (published)" : "  DIFFERS FROM THE PUBLISHED COUNT");
  return agrees;
}

void Sample(int side) {
  const auto start = std::chrono::steady_clock::now();
  const zenkora::PathSampler sampler(side, side);
  std::mt19937_64 rng(1);
  zenkora::PathArray X{}, Y{};
  sampler.Draw(rng, X, Y);
  const double first = Since(start);
  const int more = 200;
  const auto again = std::chrono::steady_clock::now();
  for (int i = 0; i < more; ++i) sampler.Draw(rng, X, Y);
  const double each = Since(again) / more;
  std::printf("%2d x %-2d  first sample %.3f s  further samples %.1f us each  stored states %llu\n",
              side, side, first, each * 1e6, static_cast<unsigned long long>(sampler.StoredStates()));
}

}  // namespace

// A014584's 5 x 22 and 5 x 23.
const char* PublishedFive(int columns) {
  return columns == 22 ? "3225945847829" : columns == 23 ? "13444117980220" : nullptr;
}

// False when the count differs from the one along the narrower side or
// from the published one.
bool CountAlong(int rows, int columns) {
  zenkora::CountOptions along;
  along.AlongLongerSide = true;
  const auto start = std::chrono::steady_clock::now();
  const zenkora::ExactCount r = zenkora::CountPathsExactly(rows, columns, along);
  const double seconds = Since(start);
  const std::string narrow = zenkora::CountPathsExactly(rows, columns).Paths;
  const char* known = std::min(rows, columns) == 5 ? PublishedFive(std::max(rows, columns)) : nullptr;
  const bool agrees = r.Paths == narrow && (known == nullptr || r.Paths == known);
  std::printf("%d x %d along the longer side  %.3f s  largest layer %llu states  %d passes  paths %s%s\n", rows,
              columns, seconds, static_cast<unsigned long long>(r.MaxStates), r.Passes, r.Paths.c_str(),
              !agrees ? "  DIFFERS" : known ? "  (published, and as counted along the narrower side)"
                                            : "  (as counted along the narrower side)");
  return agrees;
}

int main(int argc, char** argv) {
  bool sample = false;
  bool along = false;
  std::vector<int> sides;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sample") == 0) sample = true;
    else if (std::strcmp(argv[i], "--along") == 0) along = true;
    else sides.push_back(std::atoi(argv[i]));
  }
  try {
    if (along) {
      if (sides.size() != 2) sides = {5, 22};
      return CountAlong(sides[0], sides[1]) ? 0 : 1;
    }
    if (sample) {
      if (sides.empty()) sides = {15, 16};
      for (int side : sides) Sample(side);
      return 0;
    }
    if (sides.empty()) sides = {13, 14, 15, 16, 17};
    bool agree = true;
    for (int side : sides) agree &= Count(side);
    if (!agree) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "count_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
