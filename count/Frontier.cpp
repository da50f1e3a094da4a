#include "count/Frontier.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "search/Exception.h"
#include "search/SearchState.h"

namespace zenkora::frontier {
namespace {

// Successors per partition: the partition's merge table (two slots per
// entry, 24 bytes a slot) then stays in a core's L2 cache. Past the cache,
// a frontier step costs one memory round trip per successor.
constexpr std::uint64_t kPartTarget = 16384;
// Below this many entries a step is too short to share between threads.
constexpr std::uint64_t kThreadedFrom = 1 << 14;

constexpr std::size_t kBlockEntries = 1024;
struct Block {
  Entry Items[kBlockEntries];
};

// Successors bound for one partition, in blocks so that growing never
// copies and a merged partition gives its memory back at once.
struct Bucket {
  Entry* Cursor = nullptr;
  Entry* End = nullptr;
  std::vector<std::unique_ptr<Block>> Blocks;

  void Push(const Entry& e) {
    if (Cursor == End) {
      Blocks.emplace_back(new Block);  // left uninitialised: every slot is written before it is read
      Cursor = Blocks.back()->Items;
      End = Cursor + kBlockEntries;
    }
    *Cursor++ = e;
  }
  std::size_t Size() const {
    return Blocks.empty() ? 0 : Blocks.size() * kBlockEntries - static_cast<std::size_t>(End - Cursor);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = 0; i < Blocks.size(); ++i) {
      const Entry* from = Blocks[i]->Items;
      const Entry* to = i + 1 == Blocks.size() ? Cursor : from + kBlockEntries;
      for (; from != to; ++from) f(*from);
    }
  }
};

}  // namespace

Grid MakeGrid(int rows, int columns) {
  CheckGridSize(rows, columns);
  Grid g;
  g.Transposed = columns > rows;
  g.Width = g.Transposed ? rows : columns;
  g.Height = g.Transposed ? columns : rows;
  g.Skip = rows % 2 == 0 && columns % 2 == 0;
  return g;
}

PathCount CheckedAdd(PathCount x, PathCount y) {
  PathCount sum;
  if (__builtin_add_overflow(x, y, &sum))
    throw Exception("A path count exceeds 128 bits; the count would be wrong.");
  return sum;
}

CellStep MakeCellStep(const Grid& g, int cell) {
  CellStep s;
  const int r = cell / g.Width;
  s.Column = cell % g.Width;
  s.First = cell == 0;
  s.Last = cell == g.Cells() - 1;
  s.Down = r + 1 < g.Height;
  s.Right = s.Column + 1 < g.Width;
  s.RowEnd = !s.Right;
  // Colour parity: the skipped cell has the colour the corners lack.
  s.MaySkip = g.Skip && (r + s.Column) % 2 == 1;
  s.MustSkip = g.Skip;
  s.Mask = (std::uint64_t{1} << (2 * (g.Width + 1))) - 1;
  return s;
}

int ThreadCount(const CountOptions& options) {
  if (options.Threads > 0) return options.Threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

Layer Advance(const Grid& g, int cell, Layer&& in, int threads) {
  const int used = in.Size >= kThreadedFrom ? std::max(1, threads) : 1;
  // Each entry has at most two successors.
  int bits = 0;
  while ((kPartTarget << bits) < 2 * in.Size) ++bits;
  const std::size_t parts = std::size_t{1} << bits;
  auto partOf = [bits](std::uint64_t key) -> std::size_t {
    return bits == 0 ? 0 : static_cast<std::size_t>(PartHash(key) >> (64 - bits));
  };

  // Spread the successors over the partitions, each thread into its own
  // buckets, freeing every input partition once it has been read.
  std::vector<std::vector<Bucket>> buckets(used);
  for (auto& b : buckets) b.resize(parts);
  std::atomic<std::size_t> nextIn{0};
  const CellStep step = MakeCellStep(g, cell);
  RunOn(used, [&](int t) {
    auto& mine = buckets[t];
    for (;;) {
      const std::size_t i = nextIn++;
      if (i >= in.Parts.size()) break;
      for (const Entry& e : in.Parts[i])
        ForEachSuccessor(step, e.Key, [&](std::uint64_t k) {
          mine[partOf(k)].Push(Entry{k, e.Lo, e.Hi});
        });
      std::vector<Entry>().swap(in.Parts[i]);
    }
  });
  in = Layer{};

  // Merge each partition in an open-addressing table of its own.
  Layer out;
  out.Parts.resize(parts);
  std::atomic<std::size_t> nextPart{0};
  std::atomic<std::uint64_t> size{0};
  RunOn(used, [&](int) {
    // Slots hold 1 + the index of the entry in the partition's output, so
    // that the table takes 4 bytes a slot and the output needs no sweep.
    std::vector<std::uint32_t> table;
    for (;;) {
      const std::size_t p = nextPart++;
      if (p >= parts) break;
      std::size_t n = 0;
      for (int t = 0; t < used; ++t) n += buckets[t][p].Size();
      if (n == 0) continue;
      int slotBits = 4;
      while ((std::size_t{1} << slotBits) < 2 * n) ++slotBits;
      const std::size_t cap = std::size_t{1} << slotBits;
      table.assign(cap, 0);
      auto& res = out.Parts[p];
      res.resize(n);  // at most; trimmed below
      Entry* const first = res.data();
      std::uint32_t distinct = 0;
      for (int t = 0; t < used; ++t) {
        buckets[t][p].ForEach([&](const Entry& e) {
          std::size_t s = SlotHash(e.Key) >> (64 - slotBits);
          for (;;) {
            const std::uint32_t at = table[s];
            if (at == 0) {
              first[distinct] = e;
              table[s] = ++distinct;
              break;
            }
            Entry& x = first[at - 1];
            if (x.Key == e.Key) {
              x.SetCount(CheckedAdd(x.Count(), e.Count()));
              break;
            }
            s = (s + 1) & (cap - 1);
          }
        });
        buckets[t][p] = Bucket{};
      }
      res.resize(distinct);
      res.shrink_to_fit();
      size += distinct;
    }
  });
  out.Size = size;
  return out;
}

}  // namespace zenkora::frontier
