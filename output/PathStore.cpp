#include "output/PathStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zenkora {
namespace {

// A move's two bits: right, down, left, up.
constexpr int kDx[] = {1, 0, -1, 0};
constexpr int kDy[] = {0, 1, 0, -1};
constexpr char kLetter[] = {'R', 'D', 'L', 'U'};

// Moves are kept in blocks of megabytes, tens of millions of paths in a
// long run: those of 2 MB and more are laid on huge pages where the system
// has them, which spares the run hundreds of thousands of page faults.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The code of one step, of which exactly one of dx and dy is 1 or -1:
// 1 - dx - dy is 0 right, 2 left, 0 down, 2 up, and a vertical step adds 1.
int MoveCode(int dx, int dy) { return 1 - dx - dy + (dx == 0); }

// The moves of points 0..moveCount of X and Y, four to a byte, every byte
// written whole. A window's run keeps tens of millions of paths, so the
// codes are worked out without a branch, four at once where the processor
// has SSE2: codes 1 - dx - dy + (dx == 0), each weighted by its place in
// the byte and summed.
void PackMoves(const PathArray& X, const PathArray& Y, int moveCount, std::uint8_t* moves) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi32(1);
  const __m128i zero = _mm_setzero_si128();
  const __m128i places = _mm_setr_epi16(1, 0, 4, 0, 16, 0, 64, 0);
  const auto load = [](const int* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  for (; i + 4 <= moveCount; i += 4) {
    const __m128i dx = _mm_sub_epi32(load(&X[i + 1]), load(&X[i]));
    const __m128i dy = _mm_sub_epi32(load(&Y[i + 1]), load(&Y[i]));
    // dx == 0 compares as -1.
    __m128i code = _mm_sub_epi32(_mm_sub_epi32(_mm_sub_epi32(one, dx), dy), _mm_cmpeq_epi32(dx, zero));
    code = _mm_madd_epi16(code, places);
    code = _mm_add_epi32(code, _mm_shuffle_epi32(code, _MM_SHUFFLE(1, 0, 3, 2)));
    code = _mm_add_epi32(code, _mm_shuffle_epi32(code, _MM_SHUFFLE(2, 3, 0, 1)));
    moves[i / 4] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(code));
  }
#endif
  const auto code = [&](int m) {
    const int dx = X[m + 1] - X[m];
    const int dy = Y[m + 1] - Y[m];
    assert(std::abs(dx) + std::abs(dy) == 1);
    return static_cast<unsigned>(MoveCode(dx, dy));
  };
  for (; i + 4 <= moveCount; i += 4)
    moves[i / 4] = static_cast<std::uint8_t>(code(i) | code(i + 1) << 2 | code(i + 2) << 4 | code(i + 3) << 6);
  if (i < moveCount) {
    unsigned last = 0;
    for (int j = 0; i + j < moveCount; ++j) last |= code(i + j) << (2 * j);
    moves[i / 4] = static_cast<std::uint8_t>(last);
  }
}

}  // namespace

void PathStore::BlockFree::operator()(std::uint8_t* block) const { std::free(block); }

PathStore::Block PathStore::NewBlock(std::size_t bytes) {
  void* block = nullptr;
  if (bytes >= kHugePage) {
    const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    block = std::aligned_alloc(kHugePage, whole);
#ifdef MADV_HUGEPAGE
    // Only a hint: refused, small pages serve as well.
    if (block) madvise(block, whole, MADV_HUGEPAGE);
#endif
  } else {
    block = std::malloc(bytes);
  }
  if (!block) throw std::bad_alloc();
  return Block(static_cast<std::uint8_t*>(block));
}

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
      blocks_.push_back(NewBlock(block));
    }
  }
  ++added_;
  if (reached_ != Limit::None) return;
  if (size > 0) {
    PackMoves(X, Y, moveCount_, blocks_.back().get() + slot * size);
  }
  ++kept_;
}

std::uint64_t PathStore::Allowance(int rows, int columns) const {
  const std::size_t size = BytesOf(MoveCountOf(rows, columns));
  return size == 0 ? UINT64_MAX : byteLimit_ / size;
}

const std::uint8_t* PathStore::MovesOf(std::size_t i) const {
  return blocks_[i / perBlock_].get() + (i % perBlock_) * BytesPerPath();
}

void PathStore::Path(TileNumber i, PathArray& X, PathArray& Y) const {
  X[0] = 0;
  Y[0] = 0;
  if (moveCount_ == 0) return;
  const std::uint8_t* moves = MovesOf(static_cast<std::size_t>(i));
  for (int m = 0; m < moveCount_; ++m) {
    const int code = (moves[m / 4] >> (2 * (m % 4))) & 3;
    X[m + 1] = X[m] + kDx[code];
    Y[m + 1] = Y[m] + kDy[code];
  }
}

std::string PathStore::Moves(TileNumber i) const {
  std::string letters(moveCount_, ' ');
  if (moveCount_ == 0) return letters;
  const std::uint8_t* moves = MovesOf(static_cast<std::size_t>(i));
  for (int m = 0; m < moveCount_; ++m) letters[m] = kLetter[(moves[m / 4] >> (2 * (m % 4))) & 3];
  return letters;
}

}  // namespace zenkora
