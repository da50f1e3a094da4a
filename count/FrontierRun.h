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
  // threads 0: as many as cores.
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

// One layer's numbers: Size states of Stride words, in pages the system
// hands out zeroed. Throws std::bad_alloc when it cannot get them.
class LayerArray {
 public:
  LayerArray() = default;
  explicit LayerArray(std::uint64_t words);
  ~LayerArray();
  LayerArray(LayerArray&& other) noexcept;
  LayerArray& operator=(LayerArray&& other) noexcept;

  std::uint64_t* Data() { return data_; }
  const std::uint64_t* Data() const { return data_; }
  std::uint64_t Words() const { return words_; }

 private:
  std::uint64_t* data_ = nullptr;
  std::uint64_t words_ = 0;
};

// Sum of two residues modulo m, where m = 0 stands for 2^64; without a
// branch, which would be taken at random.
inline std::uint64_t AddModulo(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
  const std::uint64_t s = a + b;
  const std::uint64_t wrap = -static_cast<std::uint64_t>((s < a) | (s >= m));
  return s - (m & wrap);
}

inline double EstimateOf(const std::uint64_t* state, int lanes) {
  double d;
  std::memcpy(&d, state + lanes, sizeof d);
  return d;
}
inline void SetEstimate(std::uint64_t* state, int lanes, double d) { std::memcpy(state + lanes, &d, sizeof d); }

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

// A state's numbers: L residues, then a double that sums the same terms as
// the residues, an estimate that puts the true count in a narrow range
// (RangeOf in Residues.h).
template <int L>
struct FixedResidues : RunLoops<FixedResidues<L>> {
  std::array<std::uint64_t, (L > 0 ? L : 1)> Moduli{};
  struct Acc {
    std::array<std::uint64_t, (L > 0 ? L : 1)> R;
    double B;
  };
  static constexpr int Lanes() { return L; }
  static constexpr int Stride() { return L + 1; }
  Acc Load(const std::uint64_t* s) const {
    Acc x;
    for (int l = 0; l < L; ++l) x.R[l] = s[l];
    x.B = EstimateOf(s, L);
    return x;
  }
  void Add(Acc& x, const std::uint64_t* s) const {
    for (int l = 0; l < L; ++l) x.R[l] = AddModulo(x.R[l], s[l], Moduli[l]);
    x.B += EstimateOf(s, L);
  }
  void Store(std::uint64_t* d, const Acc& x) const {
    for (int l = 0; l < L; ++l) d[l] = x.R[l];
    SetEstimate(d, L, x.B);
  }
};

// The same for any number of residues: the sum stays in the state's place.
struct ManyResidues : RunLoops<ManyResidues> {
  std::vector<std::uint64_t> Moduli;
  int Lanes() const { return static_cast<int>(Moduli.size()); }
  int Stride() const { return Lanes() + 1; }
  struct Acc {
    std::array<std::uint64_t, 64> R;
    double B;
  };
  Acc Load(const std::uint64_t* s) const {
    Acc x;
    std::memcpy(x.R.data(), s, sizeof(std::uint64_t) * Moduli.size());
    x.B = EstimateOf(s, Lanes());
    return x;
  }
  void Add(Acc& x, const std::uint64_t* s) const {
    const int lanes = Lanes();
    for (int l = 0; l < lanes; ++l) x.R[l] = AddModulo(x.R[l], s[l], Moduli[l]);
    x.B += EstimateOf(s, lanes);
  }
  void Store(std::uint64_t* d, const Acc& x) const {
    std::memcpy(d, x.R.data(), sizeof(std::uint64_t) * Moduli.size());
    SetEstimate(d, Lanes(), x.B);
  }
};

// The most residues one pass carries.
constexpr int kMostLanes = 64;

// Calls f with the arithmetic for these moduli (0 stands for 2^64).
// REQUIRES: at most kMostLanes moduli.
template <class F>
decltype(auto) WithResidues(const std::vector<std::uint64_t>& moduli, F&& f) {
  auto fixed = [&](auto arith) -> decltype(auto) {
    for (std::size_t l = 0; l < moduli.size(); ++l) arith.Moduli[l] = moduli[l];
    return f(arith);
  };
  switch (moduli.size()) {
    case 0: return fixed(FixedResidues<0>{});
    case 1: return fixed(FixedResidues<1>{});
    case 2: return fixed(FixedResidues<2>{});
    case 3: return fixed(FixedResidues<3>{});
    case 4: return fixed(FixedResidues<4>{});
    default: {
      ManyResidues many;
      many.Moduli = moduli;
      return f(many);
    }
  }
}

// Exact 128-bit numbers that wrap: exact for every state a path can reach
// when the grid's total fits (each such number is at most the total).
struct WideNumbers : RunLoops<WideNumbers> {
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
void RunForward(const StepPlan& plan, const A& a, const std::uint64_t* in, std::uint64_t* out,
                Workers& workers, std::uint32_t allowed = kEveryTag) {
  const int stride = a.Stride();
  const std::vector<std::uint32_t>& firstLink = plan.OutStarts;
  ZENKORA_CHECK(plan.MostTerms <= kMostTerms, "a step sums more runs than it can hold");
  ForEachRun(workers, plan.OutRuns, [&](std::uint32_t o) {
    const Run& run = plan.OutRuns[o];
    std::uint64_t* dst = out + run.First * stride;
    std::array<const std::uint64_t*, kMostTerms> plain;
    std::size_t plains = 0;
    for (std::uint32_t k = firstLink[o]; k < firstLink[o + 1]; ++k)
      if (plan.Links[k].Perm < 0 && Allowed(plan.Links[k], allowed))
        plain[plains++] = in + plan.InRuns[plan.Links[k].In].First * stride;
    if (plains == 0) {
      std::memset(dst, 0, sizeof(std::uint64_t) * run.Length * stride);
    } else {
      a.Sum(dst, plain.data(), plains, run.Length);
    }
    for (std::uint32_t k = firstLink[o]; k < firstLink[o + 1]; ++k) {
      const Link& l = plan.Links[k];
      if (l.Perm < 0 || !Allowed(l, allowed)) continue;
      const std::uint64_t* src = in + plan.InRuns[l.In].First * stride;
      for (const Piece& p : plan.Pieces[l.Perm])
        a.AddRun(dst + std::uint64_t{p.To} * stride, src + std::uint64_t{p.From} * stride, p.Length);
    }
  });
}

// The input layer's numbers of a step from its output layer's: each state
// sums the states it leads to (the completions of a path, going backwards)
// by the links whose tags `allowed` holds.
template <class A>
void RunBackward(const StepPlan& plan, const A& a, const std::uint64_t* out, std::uint64_t* in,
                 Workers& workers, std::uint32_t allowed = kEveryTag) {
  const int stride = a.Stride();
  const std::vector<Link>& links = plan.ByIn;
  const std::vector<std::uint32_t>& firstLink = plan.InStarts;
  ForEachRun(workers, plan.InRuns, [&](std::uint32_t i) {
    const Run& run = plan.InRuns[i];
    std::uint64_t* dst = in + run.First * stride;
    std::memset(dst, 0, sizeof(std::uint64_t) * run.Length * stride);
    for (std::uint32_t k = firstLink[i]; k < firstLink[i + 1]; ++k) {
      const Link& l = links[k];
      if (!Allowed(l, allowed)) continue;
      const std::uint64_t* src = out + plan.OutRuns[l.Out].First * stride;
      if (l.Perm < 0) {
        a.AddRun(dst, src, run.Length);
      } else {
        for (const Piece& p : plan.Pieces[l.Perm])
          a.AddRun(dst + std::uint64_t{p.From} * stride, src + std::uint64_t{p.To} * stride, p.Length);
      }
    }
  });
}

// A layer's array in the other reading.
void RunReorder(const ReorderPlan& plan, int stride, const std::uint64_t* in, std::uint64_t* out,
                Workers& workers);

// Scales the estimates (word `lanes` of each of n states) by 2^-Power,
// bringing the largest below 1, and lifts a nonzero value that would fall
// below 2^-600 to that, so that no value is ever lost to underflow and an
// estimate stays an upper bound (Lifted tells that it is then no longer a
// lower one).
struct Rescaled {
  int Power = 0;
  bool Lifted = false;
};
Rescaled RescaleEstimates(std::uint64_t* layer, std::uint64_t n, int lanes, Workers& workers);

}  // namespace zenkora::frontier
