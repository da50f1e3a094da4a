// A search that will take long says so as it starts: the grid's total of
// paths at the rate the run finds them, and, when it is not the fast search
// itself, how soon the fast search lists the same paths. The window shows
// the words in its status bar, translated; the runner prints them on a
// terminal.
#pragma once

#include <optional>
#include <string>

#include "output/RunPace.h"

namespace zenkora {

// What the fast search takes for a path, found, drawn and kept, on the
// 2-core machine of the README's figures (8 x 8's 67,590,888 paths in
// about 40 s in the window).
constexpr double kFastSecondsPerPath = 0.6e-6;

// A run expected to take longer than this is told so.
constexpr double kLongRunSeconds = 60;

// Tells, once, that a run will take long. A run finds its paths unevenly,
// the first ones often in a burst after a long wait, so it is judged from
// its first second on, for as long as it takes its rate to settle: until
// the rate's window (RunPace::kRateWindow) has passed twice since the first
// note that had a rate, once to take a burst in and once to leave it.
class LongRunJudge {
 public:
  // total: the paths the run will find.
  explicit LongRunJudge(double total) : total_(total) {}

  // The run's expected seconds from its start, the first time that they
  // pass kLongRunSeconds while it is judged; else nothing.
  std::optional<double> Long(const RunPace& pace);

 private:
  double total_;
  std::optional<double> firstRate_;  // the run's seconds at its first rate
  bool told_ = false;
};

// A span as a rough figure in words: "0.1 seconds", "40 seconds",
// "80 minutes", "2 hours"; five months are "150 days".
std::string RoughSpan(double seconds);

// "On 7 x 7, the counter search takes about 2 hours; the fast search lists
// the same paths in 0.1 seconds." search and faster are the searches as
// the reader knows them; without faster, the sentence ends after the
// search's own time.
std::string LongRunText(int rows, int columns, const std::string& search, double seconds,
                        const std::string& faster = {}, double fasterSeconds = 0);

}  // namespace zenkora
