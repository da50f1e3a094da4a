// A sink that writes down every path it is handed, as move letters, and can
// ask the run to stop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "search/MoveLetters.h"
#include "search/PathSink.h"

namespace zenkora::testing {

class RecordingSink : public PathSink {
 public:
  void Solution(const PathArray& X, const PathArray& Y, int moveCount) override {
    paths.push_back(MoveLetters(X, Y, moveCount));
  }
  bool KeepAlive(const RunProgress& p) override {
    ++keepAlives;
    lastProgress = p;
    return stopWhen && stopWhen(p);
  }

  std::vector<std::string> paths;
  std::function<bool(const RunProgress&)> stopWhen;
  int keepAlives = 0;
  RunProgress lastProgress;
};

}  // namespace zenkora::testing
