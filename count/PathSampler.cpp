#include "count/PathSampler.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "count/Frontier.h"
#include "search/Exception.h"

namespace zenkora {

using namespace frontier;

namespace {


// The keys of one cell's frontier table, split into partitions as Advance
// left them.
struct KeyLayer {
  std::vector<std::vector<std::uint64_t>> Parts;
};

KeyLayer KeysOf(const Layer& layer) {
  KeyLayer keys;
  keys.Parts.resize(layer.Parts.size());
  for (std::size_t p = 0; p < layer.Parts.size(); ++p) {
    keys.Parts[p].reserve(layer.Parts[p].size());
    for (const Entry& e : layer.Parts[p]) keys.Parts[p].push_back(e.Key);
  }
  return keys;
}

Layer LayerOf(const KeyLayer& keys) {
  Layer layer;
  layer.Parts.resize(keys.Parts.size());
  for (std::size_t p = 0; p < keys.Parts.size(); ++p) {
    layer.Parts[p].reserve(keys.Parts[p].size());
    for (std::uint64_t k : keys.Parts[p]) layer.Parts[p].push_back(Entry{k, 1, 0});
    layer.Size += keys.Parts[p].size();
  }
  return layer;
}

// Completion counts of the states of one cell that lie on some path: a
// hash table per partition, filled to about 70% (linear probing).
class WeightTable {
 public:
  WeightTable() = default;
  explicit WeightTable(std::size_t parts) : parts_(parts) {
    while ((std::size_t{1} << bits_) < parts) ++bits_;
  }

  void Fill(std::size_t p, const std::vector<Entry>& entries) {
    auto& slots = parts_[p];
    slots.assign(std::max<std::size_t>(4, entries.size() + entries.size() / 2 + 1),
                 Entry{kEmptyKey, 0, 0});
    for (const Entry& e : entries) {
      std::size_t s = SlotOf(e.Key, slots.size());
      while (slots[s].Key != kEmptyKey) s = s + 1 == slots.size() ? 0 : s + 1;
      slots[s] = e;
    }
  }

  // 0 for a state from which no path completes.
  PathCount Find(std::uint64_t key) const {
    const auto& slots = parts_[bits_ == 0 ? 0 : PartHash(key) >> (64 - bits_)];
    if (slots.empty()) return 0;
    std::size_t s = SlotOf(key, slots.size());
    for (;;) {
      if (slots[s].Key == key) return slots[s].Count();
      if (slots[s].Key == kEmptyKey) return 0;
      s = s + 1 == slots.size() ? 0 : s + 1;
    }
  }

  // Asks for the cache line where Find(key) starts looking.
  void Prefetch(std::uint64_t key) const {
    const auto& slots = parts_[bits_ == 0 ? 0 : PartHash(key) >> (64 - bits_)];
    if (!slots.empty()) __builtin_prefetch(&slots[SlotOf(key, slots.size())]);
  }

  std::uint64_t Size() const {
    std::uint64_t n = 0;
    for (const auto& slots : parts_)
      for (const Entry& e : slots) n += e.Key != kEmptyKey;
    return n;
  }

 private:
  static std::size_t SlotOf(std::uint64_t key, std::size_t size) {
    return static_cast<std::size_t>((static_cast<unsigned __int128>(SlotHash(key)) * size) >> 64);
  }

  int bits_ = 0;
  std::vector<std::vector<Entry>> parts_;
};


// The weights of one cell's states from those of the next cell's.
WeightTable Weigh(const Grid& g, int cell, const KeyLayer& keys, const WeightTable& next,
                  int threads) {
  WeightTable table(keys.Parts.size());
  const CellStep step = MakeCellStep(g, cell);
  std::atomic<std::size_t> nextPart{0};
  RunOn(threads, [&](int) {
    std::vector<Entry> kept;
    for (;;) {
      const std::size_t p = nextPart++;
      if (p >= keys.Parts.size()) break;
      kept.clear();
      // The next cell's table is far larger than the cache: successors go
      // in batches, each batch's slots asked for while the batch before is
      // looked up, so that the memory round trips overlap.
      constexpr std::size_t kBatch = 32;
      struct Batch {
        std::size_t From = 0, Count = 0, Found = 0;
        std::uint64_t Succ[2 * kBatch];
        std::uint8_t Owner[2 * kBatch];
      };
      Batch batches[2];
      const auto& in = keys.Parts[p];
      auto gather = [&](Batch& b, std::size_t from) {
        b.From = from;
        b.Count = std::min(kBatch, in.size() - from);
        b.Found = 0;
        for (std::size_t i = 0; i < b.Count; ++i)
          ForEachSuccessor(step, in[from + i], [&](std::uint64_t t) {
            next.Prefetch(t);
            b.Succ[b.Found] = t;
            b.Owner[b.Found++] = static_cast<std::uint8_t>(i);
          });
      };
      auto settle = [&](const Batch& b) {
        PathCount ways[kBatch] = {};
        for (std::size_t j = 0; j < b.Found; ++j)
          ways[b.Owner[j]] = CheckedAdd(ways[b.Owner[j]], next.Find(b.Succ[j]));
        for (std::size_t i = 0; i < b.Count; ++i)
          if (ways[i] != 0) {
            Entry e{in[b.From + i], 0, 0};
            e.SetCount(ways[i]);
            kept.push_back(e);
          }
      };
      int ready = -1;
      for (std::size_t from = 0; from < in.size(); from += kBatch) {
        const int now = ready == 0 ? 1 : 0;
        gather(batches[now], from);
        if (ready >= 0) settle(batches[ready]);
        ready = now;
      }
      if (ready >= 0) settle(batches[ready]);
      table.Fill(p, kept);
    }
  });
  return table;
}

}  // namespace

// The weights kept for drawing. A state's weight is the number of ways to
// complete a path from it. Tables[k] weighs the states before cell k for
// the k in Kept (0, every Spacing-th cell, and Cells, whose one state is
// the finished path). Keeping every cell's weights would not fit in memory
// on the largest grids; a draw works out the few weights it needs between
// two kept cells from the states it actually reaches (see Draw).
struct PathSampler::Weights {
  Grid G;
  bool Stopped = false;
  std::vector<int> Kept;
  std::vector<WeightTable> Tables;
};

namespace {

// Memory the kept weights may take (about 40 bytes a state): the spacing
// is the smallest that stays within it. A draw's work grows steeply with
// the spacing; at 2 GB, 16 x 16 keeps every eighth cell or so and its build
// stays well below 4 GB in all.
constexpr double kKeptBytes = 2.0e9;
constexpr double kBytesPerState = 40;

}  // namespace

PathSampler::PathSampler(int rows, int columns, const CountOptions& options)
    : weights_(std::make_unique<Weights>()) {
  Weights& w = *weights_;
  w.G = MakeGrid(rows, columns);
  const Grid& g = w.G;
  const int cells = g.Cells();
  const int threads = ThreadCount(options);
  auto stop = [&](int done) {
    if (options.KeepAlive && options.KeepAlive(CountProgress{done, 2 * cells})) {
      w.Stopped = true;
      w.Tables.clear();
      return true;
    }
    return false;
  };

  // Forward, keeping the keys only at the start of every row (all of them
  // would not fit in memory on the largest grids) and the table sizes.
  std::vector<KeyLayer> rowStarts(g.Height);
  std::vector<std::uint64_t> sizes(cells + 1, 1);
  Layer layer;
  layer.Parts.push_back({Entry{0, 1, 0}});
  layer.Size = 1;
  for (int cell = 0; cell < cells; ++cell) {
    if (cell % g.Width == 0) rowStarts[cell / g.Width] = KeysOf(layer);
    if (stop(cell)) return;
    layer = Advance(g, cell, std::move(layer), threads);
    sizes[cell + 1] = layer.Size;
  }
  layer = Layer{};

  int spacing = 1;
  for (;; ++spacing) {
    double bytes = 0;
    for (int k = 0; k < cells; k += spacing) bytes += sizes[k] * kBytesPerState;
    if (bytes <= kKeptBytes || spacing >= cells) break;
  }
  std::vector<bool> kept(cells + 1, false);
  for (int k = 0; k < cells; k += spacing) kept[k] = true;
  kept[cells] = true;
  for (int k = 0; k <= cells; ++k)
    if (kept[k]) w.Kept.push_back(k);

  // Backward, a row at a time: redo the row's steps from its start, then
  // weigh its states from the last cell to the first, dropping those from
  // which no path completes.
  w.Tables.resize(cells + 1);
  WeightTable next(1);
  next.Fill(0, {Entry{0, 1, 0}});
  for (int r = g.Height - 1; r >= 0; --r) {
    const int first = r * g.Width;
    std::vector<KeyLayer> row(g.Width);
    row[0] = std::move(rowStarts[r]);
    Layer step = LayerOf(row[0]);
    for (int c = 1; c < g.Width; ++c) {
      step = Advance(g, first + c - 1, std::move(step), threads);
      row[c] = KeysOf(step);
    }
    step = Layer{};
    for (int c = g.Width - 1; c >= 0; --c) {
      const int k = first + c;
      if (stop(2 * cells - k)) return;
      WeightTable here = Weigh(g, k, row[c], next, threads);
      row[c] = KeyLayer{};
      if (kept[k + 1]) w.Tables[k + 1] = std::move(next);
      next = std::move(here);
    }
  }
  w.Tables[0] = std::move(next);
}

PathSampler::~PathSampler() = default;
PathSampler::PathSampler(PathSampler&&) noexcept = default;
PathSampler& PathSampler::operator=(PathSampler&&) noexcept = default;

PathCount PathSampler::Total() const {
  return weights_->Stopped ? 0 : weights_->Tables[0].Find(0);
}

bool PathSampler::Stopped() const { return weights_->Stopped; }

std::uint64_t PathSampler::StoredStates() const {
  std::uint64_t n = 0;
  for (int k : weights_->Kept) n += weights_->Tables[k].Size();
  return n;
}

void PathSampler::Draw(std::mt19937_64& rng, PathArray& X, PathArray& Y) const {
  if (weights_->Stopped) throw Exception("PathSampler::Draw on a stopped sampler");
  const Grid& g = weights_->G;
  const int w = g.Width;
  const auto& kept = weights_->Kept;
  // Each cell's edge to the right and edge down, in the frontier's
  // orientation.
  std::array<bool, kMaxPoints> right{}, down{};
  std::uint64_t state = 0;
  std::vector<std::vector<std::uint64_t>> sets;
  std::vector<std::vector<PathCount>> ways;
  auto indexOf = [](const std::vector<std::uint64_t>& set, std::uint64_t key) {
    return static_cast<std::size_t>(std::lower_bound(set.begin(), set.end(), key) - set.begin());
  };
  for (std::size_t seg = 0; seg + 1 < kept.size(); ++seg) {
    // The states the cells up to the next kept weights can pass through
    // from the drawn state, weighed backwards from those weights.
    const int first = kept[seg];
    const int len = kept[seg + 1] - first;
    sets.resize(len + 1);
    ways.resize(len + 1);
    sets[0].assign(1, state);
    for (int c = 0; c < len; ++c) {
      const CellStep step = MakeCellStep(g, first + c);
      auto& next = sets[c + 1];
      next.clear();
      for (std::uint64_t k : sets[c]) ForEachSuccessor(step, k, [&](std::uint64_t t) { next.push_back(t); });
      std::sort(next.begin(), next.end());
      next.erase(std::unique(next.begin(), next.end()), next.end());
    }
    const WeightTable& end = weights_->Tables[kept[seg + 1]];
    ways[len].resize(sets[len].size());
    for (std::size_t i = 0; i < sets[len].size(); ++i) ways[len][i] = end.Find(sets[len][i]);
    for (int c = len - 1; c >= 0; --c) {
      const CellStep step = MakeCellStep(g, first + c);
      ways[c].assign(sets[c].size(), 0);
      for (std::size_t i = 0; i < sets[c].size(); ++i)
        ForEachSuccessor(step, sets[c][i], [&](std::uint64_t t) {
          // No sum here exceeds the total, which the build has checked.
          ways[c][i] += ways[c + 1][indexOf(sets[c + 1], t)];
        });
    }
    for (int c = 0; c < len; ++c) {
      const int cell = first + c;
      if (cell + 1 == g.Cells()) break;  // the end cell adds no edge
      const CellStep step = MakeCellStep(g, cell);
      // Each successor is taken with its share of the completions.
      PathCount pick = UniformBelow(rng, ways[c][indexOf(sets[c], state)]);
      bool chosen = false;
      ForEachSuccessor(step, state, [&](std::uint64_t t) {
        if (chosen) return;
        const PathCount n = ways[c + 1][indexOf(sets[c + 1], t)];
        if (pick < n) {
          chosen = true;
          state = t;
        } else {
          pick -= n;
        }
      });
      down[cell] = Plug(state, step.RowEnd ? step.Column + 1 : step.Column) != 0;
      right[cell] = !step.RowEnd && Plug(state, step.Column + 1) != 0;
    }
  }

  // Walk the chosen edges from the start corner.
  int x = 0, y = 0, from = -1, points = 0;
  for (;;) {
    X[points] = g.Transposed ? y : x;
    Y[points] = g.Transposed ? x : y;
    ++points;
    const int here = y * w + x;
    int to = -1;
    if (right[here] && here + 1 != from) to = here + 1;
    else if (down[here] && here + w != from) to = here + w;
    else if (x > 0 && right[here - 1] && here - 1 != from) to = here - 1;
    else if (y > 0 && down[here - w] && here - w != from) to = here - w;
    if (to < 0) break;
    from = here;
    x = to % w;
    y = to / w;
  }
}

PathCount UniformBelow(std::mt19937_64& rng, PathCount bound) {
  const PathCount top = bound - 1;
  if (top == 0) return 0;
  // The smallest all-ones mask covering top; a draw above top is redrawn,
  // so every value below bound has the same chance.
  int bitsNeeded = 128 - (static_cast<std::uint64_t>(top >> 64) != 0
                              ? __builtin_clzll(static_cast<std::uint64_t>(top >> 64))
                              : 64 + __builtin_clzll(static_cast<std::uint64_t>(top)));
  const PathCount mask = bitsNeeded == 128 ? ~PathCount{0} : (PathCount{1} << bitsNeeded) - 1;
  for (;;) {
    const std::uint64_t hi = rng();
    const std::uint64_t lo = rng();
    const PathCount v = ((PathCount{hi} << 64) | lo) & mask;
    if (v <= top) return v;
  }
}

}  // namespace zenkora
