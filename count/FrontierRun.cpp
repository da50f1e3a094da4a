#include "count/FrontierRun.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <system_error>

namespace zenkora::frontier {

int ThreadsOrCores(int threads) {
  return threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

Workers::Workers(int threads) : count_(ThreadsOrCores(threads)) {
  const int wanted = count_;
  count_ = 1;
  for (int t = 1; t < wanted; ++t) {
    try {
      threads_.emplace_back([this, t] { Loop(t); });
    } catch (const std::system_error&) {
      break;
    }
    count_ = t + 1;
  }
}

Workers::~Workers() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    ++generation_;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Workers::Run(const std::function<void(int)>& work) {
  if (count_ == 1) {
    work(0);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    work_ = &work;
    pending_ = count_ - 1;
    failure_ = nullptr;
    ++generation_;
  }
  wake_.notify_all();
  std::exception_ptr mine;
  try {
    work(0);
  } catch (...) {
    mine = std::current_exception();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
  if (!mine) mine = failure_;
  failure_ = nullptr;
  if (mine) std::rethrow_exception(mine);
}

void Workers::Loop(int t) {
  std::uint64_t seen = 0;
  for (;;) {
    const std::function<void(int)>* work = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (stopping_) return;
      work = work_;
    }
    std::exception_ptr failure;
    try {
      (*work)(t);
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failure && !failure_) failure_ = failure;
    if (--pending_ == 0) done_.notify_one();
  }
}

MappedBytes::MappedBytes(std::uint64_t bytes) : bytes_(bytes) {
  if (bytes == 0) return;
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Steps and reorders touch the array all over: large pages spare the
  // address translation most of its misses.
  madvise(p, bytes, MADV_HUGEPAGE);
  data_ = p;
}

MappedBytes::~MappedBytes() {
  if (data_) munmap(data_, bytes_);
}

MappedBytes::MappedBytes(MappedBytes&& other) noexcept : data_(other.data_), bytes_(other.bytes_) {
  other.data_ = nullptr;
  other.bytes_ = 0;
}

MappedBytes& MappedBytes::operator=(MappedBytes&& other) noexcept {
  if (this != &other) {
    if (data_) munmap(data_, bytes_);
    data_ = other.data_;
    bytes_ = other.bytes_;
    other.data_ = nullptr;
    other.bytes_ = 0;
  }
  return *this;
}

std::vector<std::uint32_t> Pieces(const std::vector<Run>& runs) {
  constexpr std::uint64_t kPieceStates = 1 << 15;
  std::vector<std::uint32_t> bounds{0};
  std::uint64_t states = 0;
  for (std::uint32_t i = 0; i < runs.size(); ++i) {
    states += runs[i].Length;
    if (states >= kPieceStates) {
      bounds.push_back(i + 1);
      states = 0;
    }
  }
  if (bounds.back() != runs.size()) bounds.push_back(static_cast<std::uint32_t>(runs.size()));
  return bounds;
}

namespace {

// A state of `stride` words; the common strides known to the compiler, so
// that the copy is a few moves rather than a call.
template <int Fixed, class T>
void CopyState(T* d, const T* s, int stride) {
  const int words = Fixed > 0 ? Fixed : stride;
  for (int w = 0; w < words; ++w) d[w] = s[w];
}

template <int Fixed, class T>
void ReorderBands(const ReorderPlan& plan, int stride, const T* in, T* out, Workers& workers) {
  // Each table is a transpose: its runs (rows, in the order of their
  // places) times their states (columns). It is copied in tiles of kTile
  // rows by kTile columns, so that both the reads, along rows, and the
  // writes, down columns, stay within a few cache lines; a thread takes a
  // band of columns of one table at a time.
  constexpr std::uint64_t kTile = 16;
  constexpr std::uint64_t kBand = 4 * kTile;
  std::vector<std::pair<std::uint32_t, std::uint64_t>> bands;
  for (std::uint32_t t = 0; t < plan.Targets.size(); ++t)
    for (std::uint64_t j = 0; j < plan.Targets[t].size(); j += kBand) bands.emplace_back(t, j);
  std::atomic<std::size_t> next{0};
  workers.Run([&](int) {
    for (;;) {
      const std::size_t b = next++;
      if (b >= bands.size()) break;
      const auto [t, from] = bands[b];
      const std::vector<std::uint64_t>& targets = plan.Targets[t];
      const std::uint64_t to = std::min<std::uint64_t>(from + kBand, targets.size());
      const std::uint32_t firstRow = plan.TableParts[t];
      const std::uint32_t endRow = plan.TableParts[t + 1];
      for (std::uint32_t rows = firstRow; rows < endRow; rows += kTile) {
        const std::uint32_t rowsEnd = std::min<std::uint32_t>(rows + kTile, endRow);
        for (std::uint64_t j = from; j < to; ++j) {
          T* column = out + targets[j] * stride;
          for (std::uint32_t r = rows; r < rowsEnd; ++r) {
            const ReorderPlan::Part& part = plan.Parts[r];
            CopyState<Fixed>(column + part.Offset * stride, in + (part.First + j) * stride, stride);
          }
        }
      }
    }
  });
}

}  // namespace

template <class T>
void RunReorder(const ReorderPlan& plan, int stride, const T* in, T* out, Workers& workers) {
  // The strides of the counts that take one pass, and of a few residues a
  // pass, known to the compiler.
  switch (stride) {
    case 1: return ReorderBands<1>(plan, stride, in, out, workers);
    case 2: return ReorderBands<2>(plan, stride, in, out, workers);
    case 3: return ReorderBands<3>(plan, stride, in, out, workers);
    case 4: return ReorderBands<4>(plan, stride, in, out, workers);
    case 5: return ReorderBands<5>(plan, stride, in, out, workers);
    case 6: return ReorderBands<6>(plan, stride, in, out, workers);
    case 7: return ReorderBands<7>(plan, stride, in, out, workers);
    case 8: return ReorderBands<8>(plan, stride, in, out, workers);
    default: return ReorderBands<0>(plan, stride, in, out, workers);
  }
}

template void RunReorder(const ReorderPlan&, int, const std::uint32_t*, std::uint32_t*, Workers&);
template void RunReorder(const ReorderPlan&, int, const std::uint64_t*, std::uint64_t*, Workers&);

}  // namespace zenkora::frontier
