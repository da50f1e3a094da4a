// Carrying out step and reorder plans on layer arrays: the threads, the
// arrays, and the arithmetic of one state's numbers.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "count/FrontierStep.h"
#include "search/Fatal.h"

namespace zenkora::frontier {

// threads, or as many as the machine has cores when threads is 0.
int ThreadsOrCores(int threads);

// A fixed set of threads that run one piece of work at a time, so that a
// step of a few milliseconds does not pay for starting threads.
class Workers {
 public:
  // threads 0: as many as cores. A thread the system will not start (a
  // limit on memory or on processes) leaves its share to the others: the
  // calling thread at least.
  explicit Workers(int threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int Count() const { return count_; }
  // Runs work(t) for t in 0..Count()-1, the first on this thread, and waits
  // for all; the first exception any of them throws is rethrown here.
  void Run(const std::function<void(int)>& work);

 private:
  void Loop(int t);

  int count_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* work_ = nullptr;
  std::uint64_t generation_ = 0;
  int pending_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

// Memory the system hands out zeroed, in pages of its own (large pages
// where it can), so that a layer's pages go back to it when the layer goes.
// Throws std::bad_alloc when it cannot get them.
class MappedBytes {
 public:
  MappedBytes() = default;
  explicit MappedBytes(std::uint64_t bytes);
  ~MappedBytes();
  MappedBytes(MappedBytes&& other) noexcept;
  MappedBytes& operator=(MappedBytes&& other) noexcept;

  void* Data() { return data_; }
  const void* Data() const { return data_; }
  std::uint64_t Size() const { return bytes_; }

 private:
  void* data_ = nullptr;
  std::uint64_t bytes_ = 0;
};

// One layer's numbers as 64-bit words: Size states of Stride words.
class LayerArray {
 public:
  LayerArray() = default;
  explicit LayerArray(std::uint64_t words) : bytes_(words * sizeof(std::uint64_t)) {}

  std::uint64_t* Data() { return static_cast<std::uint64_t*>(bytes_.Data()); }
  const std::uint64_t* Data() const { return static_cast<const std::uint64_t*>(bytes_.Data()); }
  std::uint64_t Words() const { return bytes_.Size() / sizeof(std::uint64_t); }

 private:
  MappedBytes bytes_;
};

// Sum of two residues modulo m, where m = 0 stands for 2^32 or 2^64 (the
// word's range); without a branch, which would be taken at random.
template <class T>
inline T AddModulo(T a, T b, T m) {
  const T s = a + b;
  const T wrap = static_cast<T>(-static_cast<T>((s < a) | (s >= m)));
  return static_cast<T>(s - (m & wrap));
}

// The loops every kind of number shares, over runs of states; N supplies
// Stride(), Load (a state into a sum held in registers, of type Acc), Add and Store.
template <class N>
struct RunLoops {
  // dst[j] = the sum of src[k][j] over k < n. REQUIRES: n >= 1.
  void Sum(std::uint64_t* dst, const std::uint64_t* const* src, std::size_t n, std::uint64_t len) const {
    const N& self = static_cast<const N&>(*this);
    const int stride = self.Stride();
    for (std::uint64_t j = 0; j < len; ++j) {
      const std::uint64_t at = j * stride;
      auto sum = self.Load(src[0] + at);
      for (std::size_t k = 1; k < n; ++k) self.Add(sum, src[k] + at);
      self.Store(dst + at, sum);
    }
  }
  // dst[j] += src[j] for j < len.
  void AddRun(std::uint64_t* dst, const std::uint64_t* src, std::uint64_t len) const {
    const N& self = static_cast<const N&>(*this);
    const int stride = self.Stride();
    for (std::uint64_t j = 0; j < len; ++j) {
      std::uint64_t* d = dst + j * stride;
      auto sum = self.Load(d);
      self.Add(sum, src + j * stride);
      self.Store(d, sum);
    }
  }
};

// The most residues one pass carries: 512 bytes a state.
constexpr int kMostLaneBytes = 512;

// A state's numbers in a residue pass: Lanes() residues, each modulo its
// own modulus, as words of T (32 bits for moduli up to 2^32, which halves
// a layer, 64 above). A run of states is then one flat array whose moduli
// repeat every Lanes() words, and the loops below walk it in blocks that
// start where the pattern does, so that the compiler turns them into
// vector instructions whatever the number of lanes.
template <class T>
class ResidueLanes {
 public:
  using Word = T;

  // REQUIRES: 1 <= moduli.size() <= kMostLaneBytes / sizeof(T); each a
  // modulus of at most 2^(8 sizeof(T)), that top one given as 0.
  explicit ResidueLanes(const std::vector<T>& moduli) : lanes_(static_cast<int>(moduli.size())) {
    const std::size_t states = std::max<std::size_t>(1, kBlockWords / moduli.size());
    pattern_.reserve(states * moduli.size());
    for (std::size_t s = 0; s < states; ++s) pattern_.insert(pattern_.end(), moduli.begin(), moduli.end());
  }

  int Stride() const { return lanes_; }

  // dst[j] = the sum of src[k][j] over k < n, for states j < len.
  // REQUIRES: n >= 1; dst apart from every src.
  void Sum(T* dst, const T* const* src, std::size_t n, std::uint64_t len) const {
    const std::uint64_t words = len * static_cast<std::uint64_t>(lanes_);
    // Chunks that stay in the core's first cache while the runs are added.
    const std::uint64_t chunk = pattern_.size() * std::max<std::size_t>(1, kChunkWords / pattern_.size());
    for (std::uint64_t at = 0; at < words; at += chunk) {
      const std::uint64_t n_words = std::min(chunk, words - at);
      std::memcpy(dst + at, src[0] + at, n_words * sizeof(T));
      for (std::size_t k = 1; k < n; ++k) AddFlat(dst + at, src[k] + at, n_words);
    }
  }
  // dst[j] += src[j] for states j < len. REQUIRES: dst apart from src.
  void AddRun(T* dst, const T* src, std::uint64_t len) const {
    AddFlat(dst, src, len * static_cast<std::uint64_t>(lanes_));
  }

 private:
  static constexpr std::size_t kBlockWords = 64;
  static constexpr std::size_t kChunkWords = 2048;

  // dst[e] += src[e] for e < words, modulo the lane's modulus; e = 0 is
  // the first lane of a state.
  void AddFlat(T* __restrict__ dst, const T* __restrict__ src, std::uint64_t words) const {
    const T* __restrict__ m = pattern_.data();
    const std::uint64_t block = pattern_.size();
    std::uint64_t e = 0;
    for (; e + block <= words; e += block)
      for (std::uint64_t i = 0; i < block; ++i) dst[e + i] = AddModulo(dst[e + i], src[e + i], m[i]);
    for (std::uint64_t i = 0; e + i < words; ++i) dst[e + i] = AddModulo(dst[e + i], src[e + i], m[i]);
  }

  int lanes_;
  std::vector<T> pattern_;  // the moduli, repeated for whole states
};

// Exact 128-bit numbers that wrap: exact for every state a path can reach
// when the grid's total fits (each such number is at most the total).
struct WideNumbers : RunLoops<WideNumbers> {
  using Word = std::uint64_t;
  static constexpr int Stride() { return 2; }
  using Acc = unsigned __int128;
  Acc Load(const std::uint64_t* s) const { return (Acc{s[1]} << 64) | s[0]; }
  void Add(Acc& x, const std::uint64_t* s) const { x += Load(s); }
  void Store(std::uint64_t* d, Acc x) const {
    d[0] = static_cast<std::uint64_t>(x);
    d[1] = static_cast<std::uint64_t>(x >> 64);
  }
};

// The most runs a step adds into one: a merge's partner can be any of the
// frontier's ends of one kind.
constexpr int kMostTerms = 2 * kMaxPositions + 8;

// Cuts a list of runs into pieces of about a few ten thousand states, for
// threads to take one at a time.
std::vector<std::uint32_t> Pieces(const std::vector<Run>& runs);

// Runs f(r) for every run r, the threads taking pieces of the runs one at a
// time. f allocates nothing: a thread that allocates gets an arena of its
// own, 64 MB of address space that a count's memory budget does not see.
template <class F>
void ForEachRun(Workers& workers, const std::vector<Run>& runs, F&& f) {
  if (workers.Count() == 1) {
    for (std::uint32_t r = 0; r < runs.size(); ++r) f(r);
    return;
  }
  const std::vector<std::uint32_t> pieces = Pieces(runs);
  std::atomic<std::size_t> next{0};
  workers.Run([&](int) {
    for (;;) {
      const std::size_t piece = next++;
      if (piece + 1 >= pieces.size()) break;
      for (std::uint32_t r = pieces[piece]; r < pieces[piece + 1]; ++r) f(r);
    }
  });
}

// Whether a link's successor is among the allowed tags (kEveryTag: all).
inline bool Allowed(const Link& l, std::uint32_t allowed) { return (allowed >> l.Tag) & 1; }

// The output layer of a step from its input layer: every output state is
// written. Only the links whose tags `allowed` holds add.
template <class A>
void RunForward(const StepPlan& plan, const A& a, const typename A::Word* in, typename A::Word* out,
                Workers& workers, std::uint32_t allowed = kEveryTag) {
  using Word = typename A::Word;
  const std::uint64_t stride = a.Stride();
  const std::vector<std::uint32_t>& firstLink = plan.OutStarts;
  ZENKORA_CHECK(plan.MostTerms <= kMostTerms, "a step sums more runs than it can hold");
  ForEachRun(workers, plan.OutRuns, [&](std::uint32_t o) {
    const Run& run = plan.OutRuns[o];
    Word* dst = out + run.First * stride;
    std::array<const Word*, kMostTerms> plain;
    std::size_t plains = 0;
    for (std::uint32_t k = firstLink[o]; k < firstLink[o + 1]; ++k)
      if (plan.Links[k].Perm < 0 && Allowed(plan.Links[k], allowed))
        plain[plains++] = in + plan.InRuns[plan.Links[k].In].First * stride;
    if (plains == 0) {
      std::memset(dst, 0, sizeof(Word) * run.Length * stride);
    } else {
      a.Sum(dst, plain.data(), plains, run.Length);
    }
    for (std::uint32_t k = firstLink[o]; k < firstLink[o + 1]; ++k) {
      const Link& l = plan.Links[k];
      if (l.Perm < 0 || !Allowed(l, allowed)) continue;
      const Word* src = in + plan.InRuns[l.In].First * stride;
      for (const Piece& p : plan.Pieces[l.Perm])
        a.AddRun(dst + p.To * stride, src + p.From * stride, p.Length);
    }
  });
}

// The input layer's numbers of a step from its output layer's: each state
// sums the states it leads to (the completions of a path, going backwards)
// by the links whose tags `allowed` holds.
template <class A>
void RunBackward(const StepPlan& plan, const A& a, const typename A::Word* out, typename A::Word* in,
                 Workers& workers, std::uint32_t allowed = kEveryTag) {
  using Word = typename A::Word;
  const std::uint64_t stride = a.Stride();
  const std::vector<Link>& links = plan.ByIn;
  const std::vector<std::uint32_t>& firstLink = plan.InStarts;
  ForEachRun(workers, plan.InRuns, [&](std::uint32_t i) {
    const Run& run = plan.InRuns[i];
    Word* dst = in + run.First * stride;
    std::memset(dst, 0, sizeof(Word) * run.Length * stride);
    for (std::uint32_t k = firstLink[i]; k < firstLink[i + 1]; ++k) {
      const Link& l = links[k];
      if (!Allowed(l, allowed)) continue;
      const Word* src = out + plan.OutRuns[l.Out].First * stride;
      if (l.Perm < 0) {
        a.AddRun(dst, src, run.Length);
      } else {
        for (const Piece& p : plan.Pieces[l.Perm])
          a.AddRun(dst + p.From * stride, src + p.To * stride, p.Length);
      }
    }
  });
}

// A layer's array in the other reading: states of stride words of T.
template <class T>
void RunReorder(const ReorderPlan& plan, int stride, const T* in, T* out, Workers& workers);
extern template void RunReorder(const ReorderPlan&, int, const std::uint32_t*, std::uint32_t*, Workers&);
extern template void RunReorder(const ReorderPlan&, int, const std::uint64_t*, std::uint64_t*, Workers&);

}  // namespace zenkora::frontier
