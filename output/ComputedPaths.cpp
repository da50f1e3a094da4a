#include "output/ComputedPaths.h"

#include <algorithm>
#include <cassert>

#include "search/FastSearch.h"
#include "search/MoveLetters.h"

namespace zenkora {
namespace {

// Keeps the letters of the first `want` paths handed to it, and asks the
// search to stop once it has them (the search asks every few thousand
// steps, so a few more may come and are dropped).
class WindowSink : public PathSink {
 public:
  WindowSink(std::string& out, std::uint64_t want) : out_(out), want_(want) {}
  void Solution(const PathArray& X, const PathArray& Y, int moveCount) override {
    if (got_ == want_) return;
    AppendMoveLetters(X, Y, moveCount, out_);
    ++got_;
  }
  bool KeepAlive(const RunProgress&) override { return got_ == want_; }
  std::uint64_t Got() const { return got_; }

 private:
  std::string& out_;
  std::uint64_t want_;
  std::uint64_t got_ = 0;
};

}  // namespace

ComputedPaths::ComputedPaths(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      moveCount_(MoveCountOf(rows, columns)),
      ranker_(rows, columns),
      total_(ranker_.Total()) {}

const char* ComputedPaths::Letters(TileNumber i) const {
  assert(i < Tiles());
  if (i < first_ || i - first_ >= held_) {
    first_ = i > kBack ? i - kBack : 0;
    held_ = 0;
    letters_.clear();
    const auto want = static_cast<std::uint64_t>(std::min<TileNumber>(kWindow, Tiles() - first_));
    letters_.reserve(want * moveCount_);
    PathArray X{}, Y{};
    ranker_.Unrank(first_ + 1, X, Y);
    WindowSink sink(letters_, want);
    FastSearchFrom(rows_, columns_, X, Y, sink);
    held_ = sink.Got();
    // The listing holds every path up to the total, so the window is whole.
    assert(held_ == want);
  }
  return letters_.data() + static_cast<std::size_t>(i - first_) * moveCount_;
}

void ComputedPaths::Path(TileNumber i, PathArray& X, PathArray& Y) const {
  const char* letters = Letters(i);
  X[0] = 0;
  Y[0] = 0;
  for (int m = 0; m < moveCount_; ++m) {
    const char c = letters[m];
    X[m + 1] = X[m] + (c == 'R') - (c == 'L');
    Y[m + 1] = Y[m] + (c == 'D') - (c == 'U');
  }
}

std::string ComputedPaths::Moves(TileNumber i) const { return std::string(Letters(i), moveCount_); }

}  // namespace zenkora
