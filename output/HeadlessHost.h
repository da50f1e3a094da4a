// The window's controls without a window: what the runner, the benchmarks
// and the tests give a run when there is no display.
#pragma once

#include <functional>
#include <memory>

#include "output/HeadlessControls.h"
#include "output/RunHost.h"

namespace zenkora {

class HeadlessHost : private HeadlessControls, public ControlsHost {
 public:
  // Selects the items of a rows x columns grid (sides 1 to 16), as a user
  // would in the two boxes; the sheet is drawn on image, which the caller
  // keeps alive as long as the host.
  HeadlessHost(int rows, int columns, TImage& image);
  ~HeadlessHost() override;

  // Ticks the print box and makes printer the one Printer() returns; null
  // unticks it again.
  void SetPrinter(TPrinter* printer);

  // Without a printer given, one that fails on first use.
  TPrinter& Printer() override;

  std::int64_t SolutionLimit() const override { return limit_; }
  void SetSolutionLimit(std::int64_t limit) { limit_ = limit; }

  bool KeepAlive(const RunProgress& progress) override {
    return OnKeepAlive && OnKeepAlive(progress);
  }
  void TileDrawn(const PathArray& X, const PathArray& Y, int moveCount) override {
    if (OnTileDrawn) OnTileDrawn(X, Y, moveCount);
  }

  std::function<bool(const RunProgress&)> OnKeepAlive;
  std::function<void(const PathArray&, const PathArray&, int)> OnTileDrawn;

 private:
  TPrinter* printer_ = nullptr;
  std::unique_ptr<TPrinter> noPrinter_;
  std::int64_t limit_ = kNoSolutionLimit;
};

}  // namespace zenkora
