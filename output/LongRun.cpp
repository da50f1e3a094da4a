/*
 * Estimates a run's whole duration from its pace, reports it at most once, and words it as a rough
 * span for the reader.
 */
#include "output/LongRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "search/Exception.h"

namespace zenkora {

std::optional<double> LongRunJudge::Long(const RunPace& pace) {
  if (told_ || pace.Seconds() < 1) return std::nullopt;
  const std::optional<double> left = pace.SecondsLeft(total_);
  if (!left) return std::nullopt;
  // Set once, so the judging period is measured from the first known rate and not from the run's
  // start.
  if (!firstRate_) firstRate_ = pace.Seconds();
  const double settled = 2 * std::chrono::duration<double>(RunPace::kRateWindow).count();
  if (pace.Seconds() > *firstRate_ + settled) return std::nullopt;
  const double expected = pace.Seconds() + *left;
  // Leaves told_ unset, so a later note within the period may still report.
  if (expected <= kLongRunSeconds) return std::nullopt;
  told_ = true;
  return expected;
}

std::string RoughSpan(double seconds) {
  // Negated so that NaN, which fails every comparison, becomes 0 too.
  if (!(seconds >= 0)) seconds = 0;
  // From 9.95 on, one decimal could round to "10.0", so whole seconds take over.
  if (seconds < 9.95) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f seconds", std::max(seconds, 0.1));
    return text;
  }
  // Whole units, the largest of which there are at least one and a half,
  // so that the figure is never 1 ("90 minutes", then "2 hours").
  const struct {
    double seconds;
    const char* words;
  } units[] = {{365.25 * 86400, "%1 years"}, {86400, "%1 days"}, {3600, "%1 hours"}, {60, "%1 minutes"}};
  // Largest unit first: 89 seconds miss the minutes' 90 and stay seconds, while 90 give 1.5,
  // rounded to 2 minutes.
  for (const auto& u : units)
    if (seconds >= 1.5 * u.seconds) return FillIn(u.words, std::llround(seconds / u.seconds));
  return FillIn("%1 seconds", std::llround(seconds));
}

std::string LongRunText(int rows, int columns, const std::string& search, double seconds,
                        const std::string& faster, double fasterSeconds) {
  if (faster.empty())
    return FillIn("On %1 x %2, %3 takes about %4.", rows, columns, search, RoughSpan(seconds));
  return FillIn("On %1 x %2, %3 takes about %4; %5 lists the same paths in %6.", rows, columns,
                search, RoughSpan(seconds), faster, RoughSpan(fasterSeconds));
}

}  // namespace zenkora
