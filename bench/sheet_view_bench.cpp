// How long the window's view takes to draw a screenful of tiles from the
// kept paths, on all 111,712 paths of 7 x 7: the stored box (846 x 423
// pixels inside its frame and bars) and a full-HD screen, at 100 % and at
// 25 %, where the tiles fill the width and a screen holds some 1,200 of
// them. Each round draws at the next of 64 places spread over the whole
// sheet, so that every round meets other paths. The targets: under 16 ms
// at 100 % and under 50 ms at 25 %, so that scrolling never stutters.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "app/sheet/SheetPainter.h"
#include "output/Commands.h"
#include "output/HeadlessHost.h"
#include "platform/HeadlessImage.h"

namespace zenkora {
namespace {

PathStore* gPaths = nullptr;

void BM_Screenful(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  const TileLayout layout(7, 7, zoom, width);
  SheetScene scene;
  scene.drawn = true;
  scene.tiles = scene.reach = scene.found = gPaths->Kept();
  scene.wholeSheet = false;
  const SheetPainter painter(QColor(Qt::lightGray), QApplication::font());
  QImage screen(width, height, QImage::Format_RGB32);
  const std::int64_t last = painter.Height(layout, scene) - height;
  std::int64_t place = 0;
  std::int64_t tiles = 0;
  for (auto _ : state) {
    const std::int64_t top = last * (place++ % 64) / 63;
    painter.Paint(screen, layout, scene, *gPaths, 0, top);
    benchmark::DoNotOptimize(screen.constBits());
    const std::int64_t rows = layout.EndRowIn(layout.UnitsAtY(top + height)) -
                              layout.FirstRowIn(layout.UnitsAtY(top));
    tiles += rows * layout.PerRow();
  }
  state.counters["tiles"] = static_cast<double>(tiles) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Screenful)
    ->ArgNames({"zoom", "width", "height"})
    ->Args({100, 846, 423})
    ->Args({25, 846, 423})
    ->Args({100, 1920, 1080})
    ->Args({25, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zenkora

int main(int argc, char** argv) {
  // Fonts need an application; no window is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char name[] = "sheet_view_bench";
  char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);

  // Every path of 7 x 7, kept as the window keeps a run's.
  zenkora::PathStore paths;
  zenkora::HeadlessImage image;
  zenkora::HeadlessHost host(7, 7, image);
  paths.Reset(7, 7);
  host.OnTileDrawn = [&](const zenkora::PathArray& X, const zenkora::PathArray& Y, int) {
    paths.Add(X, Y);
  };
  zenkora::SearchState s;
  zenkora::RunFastSearch(s, host);
  zenkora::gPaths = &paths;

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
