#include "count/FrontierRun.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

namespace zenkora::frontier {

int ThreadsOrCores(int threads) {
  return threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

Workers::Workers(int threads) : count_(ThreadsOrCores(threads)) {
  for (int t = 1; t < count_; ++t) threads_.emplace_back([this, t] { Loop(t); });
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

LayerArray::LayerArray(std::uint64_t words) : words_(words) {
  if (words == 0) return;
  const std::size_t bytes = words * sizeof(std::uint64_t);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Steps and reorders touch the array all over: large pages spare the
  // address translation most of its misses.
  madvise(p, bytes, MADV_HUGEPAGE);
  data_ = static_cast<std::uint64_t*>(p);
}

LayerArray::~LayerArray() {
  if (data_) munmap(data_, words_ * sizeof(std::uint64_t));
}

LayerArray::LayerArray(LayerArray&& other) noexcept : data_(other.data_), words_(other.words_) {
  other.data_ = nullptr;
  other.words_ = 0;
}

LayerArray& LayerArray::operator=(LayerArray&& other) noexcept {
  if (this != &other) {
    if (data_) munmap(data_, words_ * sizeof(std::uint64_t));
    data_ = other.data_;
    words_ = other.words_;
    other.data_ = nullptr;
    other.words_ = 0;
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
template <int Fixed>
void CopyState(std::uint64_t* d, const std::uint64_t* s, int stride) {
  const int words = Fixed > 0 ? Fixed : stride;
  for (int w = 0; w < words; ++w) d[w] = s[w];
}

template <int Fixed>
void ReorderBands(const ReorderPlan& plan, int stride, const std::uint64_t* in, std::uint64_t* out,
                  Workers& workers) {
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
          std::uint64_t* column = out + targets[j] * stride;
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

void RunReorder(const ReorderPlan& plan, int stride, const std::uint64_t* in, std::uint64_t* out,
                Workers& workers) {
  switch (stride) {
    case 2: return ReorderBands<2>(plan, stride, in, out, workers);
    case 3: return ReorderBands<3>(plan, stride, in, out, workers);
    case 4: return ReorderBands<4>(plan, stride, in, out, workers);
    case 5: return ReorderBands<5>(plan, stride, in, out, workers);
    default: return ReorderBands<0>(plan, stride, in, out, workers);
  }
}

Rescaled RescaleEstimates(std::uint64_t* layer, std::uint64_t n, int lanes, Workers& workers) {
  const int stride = lanes + 1;
  std::vector<double> largest(workers.Count(), 0.0);
  auto range = [&](int t, std::uint64_t& from, std::uint64_t& to) {
    from = n * t / workers.Count();
    to = n * (t + 1) / workers.Count();
  };
  workers.Run([&](int t) {
    std::uint64_t from, to;
    range(t, from, to);
    double most = 0;
    for (std::uint64_t i = from; i < to; ++i) most = std::max(most, EstimateOf(layer + i * stride, lanes));
    largest[t] = most;
  });
  const double most = *std::max_element(largest.begin(), largest.end());
  if (most == 0) return Rescaled{};
  int power = 0;
  std::frexp(most, &power);
  constexpr int kFloor = -600;
  const double floor = std::ldexp(1.0, kFloor);
  const double lowest = std::ldexp(1.0, kFloor + power);  // values below this would land below the floor
  std::atomic<bool> lifted{false};
  workers.Run([&](int t) {
    std::uint64_t from, to;
    range(t, from, to);
    bool mine = false;
    for (std::uint64_t i = from; i < to; ++i) {
      std::uint64_t* s = layer + i * stride;
      const double d = EstimateOf(s, lanes);
      if (d == 0) continue;
      mine |= d < lowest;
      SetEstimate(s, lanes, d < lowest ? floor : std::ldexp(d, -power));
    }
    if (mine) lifted = true;
  });
  return Rescaled{power, lifted};
}

}  // namespace zenkora::frontier
