// How fast a run goes and how long it has left: from how many units (paths,
// draws) it had done at the moments it was asked, against the whole it
// works towards. It reads no clock itself; each note brings its moment, so
// the window, the runner and the tests hand it the times they have.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace zenkora {

class RunPace {
 public:
  using Clock = std::chrono::steady_clock;

  // The rate is taken over this much of the latest notes, so that it
  // follows a run that speeds up or slows down, yet does not jump with
  // every note.
  static constexpr std::chrono::seconds kRateWindow{10};

  // The run started at start, with nothing done.
  explicit RunPace(Clock::time_point start);

  // done units were done by now. Notes come in time order; done never
  // falls.
  void Note(Clock::time_point now, std::uint64_t done);

  std::uint64_t Done() const { return notes_.back().done; }
  // From the start to the last note.
  double Seconds() const;
  // Units a second over the last kRateWindow; 0 before any time has passed.
  double Rate() const;
  // done as a share of total, in percent; nothing when total is 0.
  std::optional<double> Percent(double total) const;
  // Seconds until total is reached at Rate(): nothing while the rate is 0;
  // 0 once total is reached.
  std::optional<double> SecondsLeft(double total) const;

 private:
  struct Point {
    Clock::time_point at;
    std::uint64_t done;
  };
  Clock::time_point start_;
  // The latest notes, the oldest at least kRateWindow before the newest
  // where notes go back that far.
  std::deque<Point> notes_;
};

// How a long span is said, in the reader's words: each a pattern with %1
// for the number ("%1 days").
struct SpanWords {
  const char* days;
  const char* years;
  const char* beyond;  // a span too long to count in years
};

// A span of seconds as a reader takes it in: "0:07" and "1:02:03" below 100
// hours, whole days below 1000 days, whole years below 1000 years, and
// beyond that the words' beyond with 1000.
std::string SpanText(double seconds, const SpanWords& words);

}  // namespace zenkora
