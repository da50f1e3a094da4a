#include "output/PathStore.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace zenkora {
namespace {

// A move's two bits: right, down, left, up.
constexpr int kDx[] = {1, 0, -1, 0};
constexpr int kDy[] = {0, 1, 0, -1};
constexpr char kLetter[] = {'R', 'D', 'L', 'U'};

// The code of one step, of which exactly one of dx and dy is 1 or -1:
// 1 - dx - dy is 0 right, 2 left, 0 down, 2 up, and a vertical step adds 1.
int MoveCode(int dx, int dy) { return 1 - dx - dy + (dx == 0); }

}  // namespace

void PathStore::Reset(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  moveCount_ = MoveCountOf(rows, columns);
  kept_ = 0;
  added_ = 0;
  seed_.reset();
  blocks_.clear();
  blocks_.shrink_to_fit();
  const std::size_t size = BytesPerPath();
  perBlock_ = size == 0 ? 1 : std::max<std::size_t>(1, std::min(blockBytes_, byteLimit_) / size);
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
  if ((kept_ + 1) * size > byteLimit_) return;
  if (size > 0) {
    const std::size_t slot = kept_ % perBlock_;
    // Every byte of a path is written whole below, so a block needs no
    // clearing first.
    if (slot == 0) blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(perBlock_ * size));
    std::uint8_t* moves = blocks_.back().get() + slot * size;
    // A window's run keeps tens of millions of paths: each byte's four moves
    // are worked out without a branch.
    const auto code = [&](int i) {
      const int dx = X[i + 1] - X[i];
      const int dy = Y[i + 1] - Y[i];
      assert(std::abs(dx) + std::abs(dy) == 1);
      return static_cast<unsigned>(MoveCode(dx, dy));
    };
    int i = 0;
    for (; i + 4 <= moveCount_; i += 4)
      moves[i / 4] = static_cast<std::uint8_t>(code(i) | code(i + 1) << 2 | code(i + 2) << 4 |
                                               code(i + 3) << 6);
    if (i < moveCount_) {
      unsigned last = 0;
      for (int j = 0; i + j < moveCount_; ++j) last |= code(i + j) << (2 * j);
      moves[i / 4] = static_cast<std::uint8_t>(last);
    }
  }
  ++kept_;
}

const std::uint8_t* PathStore::MovesOf(std::size_t i) const {
  return blocks_[i / perBlock_].get() + (i % perBlock_) * BytesPerPath();
}

void PathStore::Path(std::size_t i, PathArray& X, PathArray& Y) const {
  X[0] = 0;
  Y[0] = 0;
  if (moveCount_ == 0) return;
  const std::uint8_t* moves = MovesOf(i);
  for (int m = 0; m < moveCount_; ++m) {
    const int code = (moves[m / 4] >> (2 * (m % 4))) & 3;
    X[m + 1] = X[m] + kDx[code];
    Y[m + 1] = Y[m] + kDy[code];
  }
}

std::string PathStore::Moves(std::size_t i) const {
  std::string letters(moveCount_, ' ');
  if (moveCount_ == 0) return letters;
  const std::uint8_t* moves = MovesOf(i);
  for (int m = 0; m < moveCount_; ++m) letters[m] = kLetter[(moves[m / 4] >> (2 * (m % 4))) & 3];
  return letters;
}

}  // namespace zenkora
