// Fills nearly the whole result sheet the way a recursive run on a 6 x 6
// grid does (10180 tiles of 140 x 140, 6 a row, down to y = 237600) and
// times each step: the first and a repeated PrepareSheet, the tiles, and
// optionally writing the sheet as PNG. sheet_memory.sh runs it under
// /usr/bin/time for the peak resident memory.
//
//   sheet_fill [TILES] [FILE.png]
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/Sheet.h"
#include "output/HeadlessHost.h"
#include "platform/HeadlessImage.h"
#include "platform/SheetPng.h"
#include "search/SearchState.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall and CPU time since the last Start(), both in milliseconds: other load
// on the machine stretches the first more than the second.
struct Stopwatch {
  Clock::time_point wall;
  std::clock_t cpu;
  void Start() {
    wall = Clock::now();
    cpu = std::clock();
  }
  std::string Read() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f ms (cpu %.2f ms)",
                  std::chrono::duration<double, std::milli>(Clock::now() - wall).count(),
                  1000.0 * (std::clock() - cpu) / CLOCKS_PER_SEC);
    return text;
  }
};

// Two snakes through the grid, by rows (kind 0) and by columns (kind 1), so
// that the tiles are not all alike.
void MakePath(int kind, int side, zenkora::PathArray& X, zenkora::PathArray& Y) {
  int i = 0;
  for (int a = 0; a < side; ++a)
    for (int b = 0; b < side; ++b, ++i) {
      const int along = a % 2 == 0 ? b : side - 1 - b;
      X[i] = kind == 1 ? a : along;
      Y[i] = kind == 1 ? along : a;
    }
}

}  // namespace

int main(int argc, char** argv) {
  const int tiles = argc > 1 ? std::atoi(argv[1]) : 10180;
  const std::string png = argc > 2 ? argv[2] : "";

  zenkora::HeadlessImage image;
  zenkora::HeadlessHost host(6, 6, image);
  zenkora::SearchState s;
  zenkora::SetSearchParameters(s, host.TateCB().ItemIndex(), host.YokoCB().ItemIndex());

  Stopwatch watch;
  watch.Start();
  zenkora::PrepareSheet(host);
  std::printf("first PrepareSheet: %s\n", watch.Read().c_str());
  watch.Start();
  zenkora::PrepareSheet(host);
  std::printf("repeated PrepareSheet: %s\n", watch.Read().c_str());

  zenkora::PathArray paths[2][2];
  for (int kind = 0; kind < 2; ++kind) MakePath(kind, 6, paths[kind][0], paths[kind][1]);
  watch.Start();
  for (int n = 1; n <= tiles; ++n) {
    s.SolutionCount = n;
    const auto& path = paths[(n / 7) % 2];
    zenkora::DrawSolutionTile(host, s, path[0], path[1]);
  }
  std::printf("%d tiles (%d LineTo each): %s\n", tiles, s.MoveCount + 1, watch.Read().c_str());
  zenkora::FitSheet(host, s);

  const zenkora::SheetBitmap& bitmap = *image.Bitmap();
  const auto usage = bitmap.MemoryUsage();
  std::printf("bands: %d uniform, %d hot, %d packed, %d plain; %.1f MB of pixels\n",
              usage.UniformBands, usage.HotBands, usage.PackedBands, usage.PlainBands,
              usage.PixelBytes / 1e6);

  watch.Start();
  zenkora::PrepareSheet(host);
  std::printf("PrepareSheet after the tiles: %s\n", watch.Read().c_str());
  if (!png.empty()) {
    // Draw again, then write what a run would show.
    for (int n = 1; n <= tiles; ++n) {
      s.SolutionCount = n;
      const auto& path = paths[(n / 7) % 2];
      zenkora::DrawSolutionTile(host, s, path[0], path[1]);
    }
    zenkora::FitSheet(host, s);
    watch.Start();
    zenkora::WriteSheetPng(&bitmap, image.Width(), image.Height(), png);
    std::printf("PNG of 900 x %d: %s\n", image.Height(), watch.Read().c_str());
  }
  return 0;
}
