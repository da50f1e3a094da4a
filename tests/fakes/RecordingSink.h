// A sink that writes down every path it is handed, as move letters, and
// every keep-alive's progress, and can ask the run to stop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "search/MoveLetters.h"
#include "search/PathSink.h"

namespace zenkora::fakes {

class RecordingSink : public PathSink {
 public:
  void Solution(const PathArray& X, const PathArray& Y, int moveCount) override {
    paths.push_back(MoveLetters(X, Y, moveCount));
  }
  bool KeepAlive(const RunProgress& p) override {
    progress.push_back(p);
    handedAtKeepAlive.push_back(static_cast<int>(paths.size()));
    return stopWhen && stopWhen(p);
  }

  std::vector<std::string> paths;
  // Every keep-alive's progress, and how many paths had been handed by then.
  std::vector<RunProgress> progress;
  std::vector<int> handedAtKeepAlive;
  std::function<bool(const RunProgress&)> stopWhen;
};

}  // namespace zenkora::fakes
