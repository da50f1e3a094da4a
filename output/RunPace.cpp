/*
 * Turns progress notes into a rate, a share done and a time left, and writes a span of seconds as
 * text. Note keeps a sliding window whose first and last entries alone give the rate. The start
 * counts as a note, so the window is never empty.
 */
#include "output/RunPace.h"

#include <cmath>
#include <cstdio>

#include "search/Exception.h"

namespace zenkora {

RunPace::RunPace(Clock::time_point start) : start_(start) { notes_.push_back({start, 0}); }

// With notes at 0, 4, 9 and 15 seconds, the first goes, as 4 lies 11 back; 4 stays, as 9 lies only
// 6 back.
void RunPace::Note(Clock::time_point now, std::uint64_t done) {
  notes_.push_back({now, done});
  // Drop the oldest while the next one still reaches back a whole window.
  while (notes_.size() > 2 && now - notes_[1].at >= kRateWindow) notes_.pop_front();
}

double RunPace::Seconds() const {
  return std::chrono::duration<double>(notes_.back().at - start_).count();
}

double RunPace::Rate() const {
  const Point& first = notes_.front();
  const Point& last = notes_.back();
  const double seconds = std::chrono::duration<double>(last.at - first.at).count();
  if (seconds <= 0) return 0;
  return static_cast<double>(last.done - first.done) / seconds;
}

std::optional<double> RunPace::Percent(double total) const {
  if (total <= 0) return std::nullopt;
  return 100.0 * static_cast<double>(Done()) / total;
}

std::optional<double> RunPace::SecondsLeft(double total) const {
  const double left = total - static_cast<double>(Done());
  // Tested before the rate, so a reached total gives 0 even when the rate is 0.
  if (left <= 0) return 0.0;
  const double rate = Rate();
  if (rate <= 0) return std::nullopt;
  return left / rate;
}

std::string SpanText(double seconds, const SpanWords& words) {
  constexpr double kHour = 3600, kDay = 24 * kHour, kYear = 365.25 * kDay;
  // Negated so that NaN becomes 0 too.
  if (!(seconds >= 0)) seconds = 0;
  if (seconds < 100 * kHour) {
    const auto whole = static_cast<long long>(std::llround(seconds));
    const long long h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    char text[32];
    if (h > 0)
      std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    else
      std::snprintf(text, sizeof text, "%lld:%02lld", m, s);
    return text;
  }
  if (seconds < 1000 * kDay) return FillIn(words.days, static_cast<long long>(seconds / kDay));
  if (seconds < 1000 * kYear) return FillIn(words.years, static_cast<long long>(seconds / kYear));
  // Infinity fails each test above and ends here, never cast to an integer.
  return FillIn(words.beyond, 1000);
}

}  // namespace zenkora
