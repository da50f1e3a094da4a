#pragma once

#include "output/RunHost.h"
#include "search/PathSink.h"
#include "search/SearchState.h"

namespace zenkora {

// What every command does with a complete path: count it, show the count,
// draw its tile and, while the print box is ticked, print it.
void OutputSolution(SearchState& s, RunHost& host, const PathArray& X,
                    const PathArray& Y);

// Hands an enumerator's paths to OutputSolution and its keep-alive calls to
// the host, up to the host's limit of paths: the enumerator is asked to stop
// at its next keep-alive once the limit is reached, and the paths it meets
// until then are dropped.
class SolutionOutput : public PathSink {
 public:
  SolutionOutput(SearchState& s, RunHost& host)
      : s_(s), host_(host), limit_(host.SolutionLimit()) {}
  void Solution(const PathArray& X, const PathArray& Y, int) override {
    if (s_.SolutionCount >= limit_) return;
    OutputSolution(s_, host_, X, Y);
  }
  bool KeepAlive(const RunProgress& progress) override {
    return host_.KeepAlive(progress) || s_.SolutionCount >= limit_;
  }

 private:
  SearchState& s_;
  RunHost& host_;
  const std::int64_t limit_;
};

}  // namespace zenkora
