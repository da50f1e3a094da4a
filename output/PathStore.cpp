#include "output/PathStore.h"

#include <cassert>
#include <cstdlib>

namespace zenkora {
namespace {

// A move's two bits: right, down, left, up.
constexpr int kDx[] = {1, 0, -1, 0};
constexpr int kDy[] = {0, 1, 0, -1};

int MoveCode(int dx, int dy) {
  if (dx == 1) return 0;
  if (dy == 1) return 1;
  if (dx == -1) return 2;
  return 3;
}

}  // namespace

void PathStore::Reset(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  moveCount_ = MoveCountOf(rows, columns);
  kept_ = 0;
  added_ = 0;
  moves_.clear();
  moves_.shrink_to_fit();
}

void PathStore::Clear() {
  Reset(1, 1);
  rows_ = 0;
  columns_ = 0;
  moveCount_ = 0;
}

void PathStore::Add(const PathArray& X, const PathArray& Y) {
  ++added_;
  const std::size_t size = BytesPerPath();
  if (moves_.size() + size > byteLimit_) return;
  const std::size_t at = moves_.size();
  moves_.resize(at + size, 0);
  for (int i = 0; i < moveCount_; ++i) {
    const int dx = X[i + 1] - X[i];
    const int dy = Y[i + 1] - Y[i];
    assert(std::abs(dx) + std::abs(dy) == 1);
    moves_[at + i / 4] |= static_cast<std::uint8_t>(MoveCode(dx, dy) << (2 * (i % 4)));
  }
  ++kept_;
}

void PathStore::Path(std::size_t i, PathArray& X, PathArray& Y) const {
  const std::uint8_t* moves = moves_.data() + i * BytesPerPath();
  X[0] = 0;
  Y[0] = 0;
  for (int m = 0; m < moveCount_; ++m) {
    const int code = (moves[m / 4] >> (2 * (m % 4))) & 3;
    X[m + 1] = X[m] + kDx[code];
    Y[m + 1] = Y[m] + kDy[code];
  }
}

}  // namespace zenkora
