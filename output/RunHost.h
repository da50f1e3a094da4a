// What a run reads and writes of the window: the two size boxes, the print
// box, the count box, the sheet's image control and the printer. The window
// implements it with widgets, the headless runner with plain objects, the
// tests with recording fakes.
#pragma once

#include <cstdint>
#include <limits>

#include "output/Controls.h"
#include "search/PathSink.h"
#include "search/SearchState.h"

namespace zenkora {

constexpr std::int64_t kNoSolutionLimit = std::numeric_limits<std::int64_t>::max();

class RunHost {
 public:
  virtual ~RunHost() = default;
  virtual TComboBox& TateCB() = 0;
  virtual TComboBox& YokoCB() = 0;
  virtual TCheckBox& PrintCB() = 0;
  virtual TEdit& SuEdit() = 0;
  virtual TImage& Image1() = 0;
  // The one program-wide printer object, the same on every call.
  virtual TPrinter& Printer() = 0;

  // Called by a running search every few thousand steps, on the thread that
  // runs it. A host may show progress or handle window messages here;
  // returning true ends the run as if it were exhausted.
  virtual bool KeepAlive(const RunProgress& progress) {
    (void)progress;
    return false;
  }
  // The most paths a run outputs. Once it has output this many it ends as
  // if stopped, at its next keep-alive, and outputs none of the paths it
  // meets meanwhile.
  virtual std::int64_t SolutionLimit() const { return kNoSolutionLimit; }
  // Called with the very arrays just output as tile number SolutionCount,
  // whether or not the tile lay on the sheet's rows to be drawn.
  virtual void TileDrawn(const PathArray& X, const PathArray& Y, int moveCount) {
    (void)X, (void)Y, (void)moveCount;
  }
};

// A host whose five controls are given once and handed out as they are:
// the window's widgets, the headless ones, the tests' fakes, or those of
// another host, as a run in the window sees the window's.
class ControlsHost : public RunHost {
 public:
  ControlsHost(TComboBox& tate, TComboBox& yoko, TCheckBox& print, TEdit& su, TImage& image)
      : tate_(tate), yoko_(yoko), print_(print), su_(su), image_(image) {}
  explicit ControlsHost(RunHost& other)
      : ControlsHost(other.TateCB(), other.YokoCB(), other.PrintCB(), other.SuEdit(),
                     other.Image1()) {}

  TComboBox& TateCB() override { return tate_; }
  TComboBox& YokoCB() override { return yoko_; }
  TCheckBox& PrintCB() override { return print_; }
  TEdit& SuEdit() override { return su_; }
  TImage& Image1() override { return image_; }

 private:
  TComboBox& tate_;
  TComboBox& yoko_;
  TCheckBox& print_;
  TEdit& su_;
  TImage& image_;
};

}  // namespace zenkora
