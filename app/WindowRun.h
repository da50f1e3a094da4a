// A run in the window: a command's host for its length. It holds the run
// lock and keeps the window alive while the command goes on. Large grids
// can run for hours before their first path, so the caption shows the
// work done meanwhile and, once known, the share of all paths found, and
// the status bar the paths against their total with the pace, or the cells
// of a sampler's weighing, beside a 中止 button; afterwards the caption says
// whether the run was stopped, complete or ended on an error (on printing
// or otherwise). Every path is kept for the PDF export.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/RunWindow.h"
#include "app/printing/PrinterWatch.h"
#include "app/status/RunStatus.h"
#include "output/LongRun.h"
#include "output/RunPace.h"
#include "output/Ways.h"

namespace zenkora {

// The count box as a run writes it. A run writes it once for every path,
// tens of millions of times on 8 x 8, and laying a text out on the screen
// costs far more than finding the path; so the text is only kept here and
// handed to the box when the window catches up, before it paints.
class HeldText : public TEdit {
 public:
  explicit HeldText(TEdit& box) : box_(box), text_(box.Text()) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    text_ = text;
    changed_ = true;
  }
  // The box shows the text last set.
  void Show() {
    if (!changed_) return;
    box_.SetText(text_);
    changed_ = false;
  }

 private:
  TEdit& box_;
  std::string text_;
  bool changed_ = false;
};

class WindowRun : public ControlsHost {
 public:
  // What the run measures itself against: the grid's total, counted as
  // GridTotals counts it, or one the run finds out itself.
  enum class Total { Count, FromRun };

  // record is the one the command runs on; way the way of answering it
  // runs, whose steps the caption names (試行 for replays) and whose doing
  // an error tells ("running the counter search on the 7 x 7 grid").
  WindowRun(RunWindow& window, const SearchState& record, const Way& way,
            Total total = Total::Count);
  ~WindowRun() override;

  // A search of way (its Run given the record and this host), run in
  // window on record.
  static void Search(RunWindow& window, SearchState& record, const Way& way);
  // count uniformly random paths drawn from seed, run in window on record.
  // REQUIRES: 1 <= count <= kMaxSamples.
  static void DrawSamples(RunWindow& window, SearchState& record, int count, std::uint64_t seed);

  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Runs command, which runs a command on this host and gives its tally,
  // and notes how the run ended. What it throws leaves as the program's
  // error, saying what the run was doing.
  template <class Command>
  void Go(Command command) {
    try {
      complete_ = !command().Stopped;
    } catch (...) {
      failed_ = true;
      throw Failed();
    }
  }

  // For a run of random paths: the seed and the draws asked for, and the
  // total the draws came from (0: not learnt).
  void SetSample(std::uint64_t seed, int draws);
  void TotalFound(PathCount total);

  // The window's size boxes, print box and sheet, as they are; its count
  // box as the run holds it.
  TEdit& SuEdit() override { return count_; }
  TPrinter& Printer() override { return printer_; }
  // Called every few thousand steps; one clock read is all it costs unless
  // the window has waited long enough to be worth repainting, when the
  // count box and the sheet catch up with the run before it does.
  bool KeepAlive(const RunProgress& progress) override;
  void TileDrawn(const PathArray& X, const PathArray& Y, int moveCount) override;

 private:
  using Clock = std::chrono::steady_clock;
  // The exception being handled, as the program's error.
  Exception Failed();
  // The caption and the status bar for how the run ended.
  void ShowEnd();
  // What the run's paths are measured against: the draws asked for, or the
  // grid's total once known.
  std::optional<PathCount> Whole() const;
  // The count box and the sheet show what the run has found.
  void CatchUp();
  // Says, once, that the search will take long, when its pace tells so.
  void JudgeLength();

  // Lets the window set its menus for what the run leaves, once the lock
  // is gone (the first member, so destroyed last).
  struct EndNotice {
    RunWindow& window;
    ~EndNotice() {
      try {
        window.RunEnded();
      } catch (...) {
        // The menus stay as they were rather than the program ending.
      }
    }
  };

  EndNotice end_;
  RunWindow& window_;
  const SearchState& record_;
  RunHost& controls_;
  RunLock lock_;
  HeldText count_;
  std::string doing_;
  // What a notice of a long run calls the search; null: no notice.
  const char* called_;
  RunStatus status_;
  Clock::time_point start_;
  RunPace pace_;
  PrinterWatch printer_;
  std::optional<int> draws_;
  // A search is judged once its total is known: will it take long?
  std::optional<LongRunJudge> judge_;
  bool noticed_ = false;
  bool complete_ = false;
  bool failed_ = false;
};

}  // namespace zenkora
