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
  reached_ = Limit::None;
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
  const std::size_t size = BytesPerPath();
  const std::size_t slot = kept_ % perBlock_;
  if (reached_ == Limit::None && (kept_ + 1) * size > byteLimit_) reached_ = Limit::Bytes;
  if (reached_ == Limit::None && size > 0 && slot == 0) {
    const std::uint64_t block = perBlock_ * size;
    if (available_ && available_() < block + kHeadroomBytes) {
      reached_ = Limit::Memory;
    } else {
      // A block that cannot be had throws before anything is counted.
      blocks_.push_back(std::make_unique<std::uint8_t[]>(block));
    }
  }
  ++added_;
  if (reached_ != Limit::None) return;
  if (size > 0) {
    std::uint8_t* moves = blocks_.back().get() + slot * size;
    for (int i = 0; i < moveCount_; ++i) {
      const int dx = X[i + 1] - X[i];
      const int dy = Y[i + 1] - Y[i];
      assert(std::abs(dx) + std::abs(dy) == 1);
      moves[i / 4] |= static_cast<std::uint8_t>(MoveCode(dx, dy) << (2 * (i % 4)));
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
