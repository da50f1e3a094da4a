#include "count/FrontierStep.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "search/Fatal.h"

namespace zenkora::frontier {
namespace {

// A suffix of about this many positions: a class then holds up to some ten
// thousand states, so that a run of 4-byte residues and the runs added to
// it stay in a core's cache, and a plan has few runs: a run costs the plan
// some 40 bytes, which on the widest grids adds up to gigabytes.
constexpr int kSuffixPositions = 12;
// A reorder moves states one by one whatever the split; its tables have
// 3^positions entries, and a part of it (32 bytes) for every run of the
// source, so that a longer suffix keeps the parts few.
constexpr int kReorderSuffixPositions = 11;

// Calls f(word, rank, walk) for every way to fill slots t..to-1 after `at`
// that some state of the layer continues, in lexicographic order; rank
// counts the states before the first that continues it.
template <class F>
void ForEachPrefix(const LayerIndex& ix, int t, int to, Word w, std::uint64_t rank, WalkState at,
                   F& f) {
  if (t == to) {
    f(w, rank, at);
    return;
  }
  for (int s = 0; s < ix.Codes(t); ++s) {
    WalkState next = at;
    if (!ix.Step(t, s, next)) continue;
    const std::uint64_t n = ix.Completions(t + 1, next);
    if (n == 0) continue;
    ForEachPrefix(ix, t + 1, to, ix.WithSymbol(w, t, s), rank, next, f);
    rank += n;
  }
}

struct Prefix {
  Word Bits = 0;
  std::uint64_t Rank = 0;
  WalkState After;
  std::uint64_t Length = 0;
};

std::vector<Prefix> PrefixesOf(const LayerIndex& ix, int m) {
  std::vector<Prefix> list;
  auto add = [&](Word w, std::uint64_t rank, WalkState at) {
    list.push_back(Prefix{w, rank, at, ix.Completions(m, at)});
  };
  ForEachPrefix(ix, 0, m, 0, 0, ix.Start(), add);
  return list;
}

// The suffixes of one class (slots t.. from walk `at`) whose d-th fragment
// end that closes a fragment opened before them (read in the layer's
// direction) turns into `to`: the reading's opener, when two fragments of
// one kind merge, or "*", when the free end takes a fragment on. The
// turned word walks from `shallow` up to that slot (two levels shallower,
// or one level shallower owing one more "*") and the same after it, so the
// words turned at one slot keep their order and move as one piece, from
// rank `rank` in their class to rank `shallowRank` in the other.
void TurnedPieces(const LayerIndex& ix, int t, WalkState at, WalkState shallow, std::uint64_t rank,
                  std::uint64_t shallowRank, int depth, int d, int to, std::vector<Piece>& pieces) {
  ZENKORA_CHECK(t < ix.Slots(), "a merged fragment's far end is missing from the frontier");
  const int opener = ix.Opener();
  std::uint64_t toTurned = shallowRank;  // where the shallow walk's subtree of `to` starts
  for (int s = 0; s < to; ++s) {
    WalkState x = shallow;
    if (ix.Step(t, s, x)) toTurned += ix.Completions(t + 1, x);
  }
  for (int s = 0; s < ix.Kinds(); ++s) {
    WalkState next = at;
    WalkState nextShallow = shallow;
    const bool shallowStep = ix.Step(t, s, nextShallow);
    if (ix.Step(t, s, next)) {
      const std::uint64_t n = ix.Completions(t + 1, next);
      if (n > 0) {
        const int deeper = s == opener ? depth + 1 : s == kNone || s == kEnd ? depth : depth - 1;
        if (deeper == -d) {
          pieces.push_back(Piece{static_cast<std::uint32_t>(rank), static_cast<std::uint32_t>(n),
                                 static_cast<std::uint32_t>(toTurned)});
        } else {
          ZENKORA_CHECK(shallowStep, "a merged fragment would close too soon");
          TurnedPieces(ix, t + 1, next, nextShallow, rank, shallowRank, deeper, d, to, pieces);
        }
        rank += n;
      }
    }
    if (shallowStep) shallowRank += ix.Completions(t + 1, nextShallow);
  }
}

// The first slot of the suffix that starts at position p (read from the
// left: p and the positions right of it; from the right: p and those left
// of it); the whole word's length when the suffix is empty.
int SuffixSlot(const LayerIndex& ix, int p) {
  if (p < 0 || p > ix.Shape().Width) return ix.Slots();
  const int t = ix.SlotStarting(p);
  ZENKORA_CHECK(t >= 0, "a suffix would start inside a pair");
  return t;
}

}  // namespace

Reading ReadingFor(const Grid& g, int cell) {
  return cell % g.Width < (g.Width + 1) / 2 ? Reading::LeftFirst : Reading::RightFirst;
}

StepPlan PlanStep(const PathRules& rules, int cell, const LayerIndex& in, const LayerIndex& out) {
  const CellRule& rule = rules.Rule(cell);
  const int w = rules.G().Width;
  const int c = rule.Column;
  const bool left = in.Order() == Reading::LeftFirst;
  // The prefix takes the positions the cell touches, c and c+1, the pair
  // beside it (c-1, c before, c, c+1 after) and what lies beyond them on the
  // reading's near side; the suffix the rest, up to kSuffixPositions of them.
  // At a row's end the words shift: read from the right, the right plug,
  // always empty there, leaves the output prefix, and the suffix gains an
  // empty position 0. (Read from the left, only a grid one cell wide ends a
  // row, and its suffix is empty.)
  const int edge = left ? std::max(c + 2, w + 1 - kSuffixPositions) : std::min(c - 2, kSuffixPositions - 1);
  const int mIn = SuffixSlot(in, edge);
  const int mOut = SuffixSlot(out, rule.RowEnd && !left && edge >= 0 ? edge + 1 : edge);
  const int lo = left ? 0 : edge + 1;
  const int hi = left ? edge - 1 : w;

  const std::vector<Prefix> ins = PrefixesOf(in, mIn);
  const std::vector<Prefix> outs = PrefixesOf(out, mOut);
  StepPlan plan;
  plan.InRuns.reserve(ins.size());
  for (const Prefix& p : ins) plan.InRuns.push_back(Run{p.Rank, p.Length});
  plan.OutRuns.reserve(outs.size());
  std::unordered_map<Word, std::uint32_t> outAt;
  outAt.reserve(2 * outs.size());
  for (std::uint32_t i = 0; i < outs.size(); ++i) {
    plan.OutRuns.push_back(Run{outs[i].Rank, outs[i].Length});
    outAt.emplace(outs[i].Bits, i);
  }

  // A merge with its partner in the suffix: the suffix class of the input
  // run maps into that of the output run by turning that partner. (Suffix
  // ranks are the same in both layers, and an empty position 0 added at a
  // row's end changes none.)
  std::map<std::tuple<int, int, int, int, int>, std::int32_t> piecesOf;
  auto turned = [&](const Prefix& from, const Prefix& to, Turn turn) {
    const WalkState& a = from.After;
    const auto key = std::make_tuple(a.Height, a.Balance, a.Ends, turn.Depth, turn.To);
    const auto found = piecesOf.find(key);
    if (found != piecesOf.end()) return found->second;
    std::vector<Piece> pieces;
    // The output's prefix lacks the two openers that merged, or the one
    // fragment end (and the "*") that the free end took on.
    const WalkState shallow = turn.To == kEnd ? WalkState{a.Height - 1, a.Balance, a.Ends - 1}
                                              : WalkState{a.Height - 2, a.Balance, a.Ends};
    TurnedPieces(in, mIn, a, shallow, 0, 0, 0, turn.Depth, turn.To, pieces);
    for (const Piece& p : pieces)
      ZENKORA_CHECK(p.To + static_cast<std::uint64_t>(p.Length) <= to.Length,
                    "a merged state falls outside its run");
    plan.Pieces.push_back(std::move(pieces));
    const auto index = static_cast<std::int32_t>(plan.Pieces.size() - 1);
    piecesOf.emplace(key, index);
    return index;
  };

  for (std::uint32_t i = 0; i < ins.size(); ++i) {
    ForEachSuccessor(rule, ins[i].Bits, lo, hi, [&](Word next, Turn turn, std::uint8_t tag) {
      const auto found = outAt.find(next);
      // No state of the output layer starts so: a path cannot go on from
      // here (the end cell reached with fragments still open).
      if (found == outAt.end()) return;
      const Prefix& to = outs[found->second];
      Link link{i, found->second, -1, tag};
      if (turn.Depth == 0) {
        ZENKORA_CHECK(to.Length == ins[i].Length, "a step joins runs of unlike classes");
      } else {
        link.Perm = turned(ins[i], to, turn);
      }
      plan.Links.push_back(link);
    });
  }
  std::stable_sort(plan.Links.begin(), plan.Links.end(),
                   [](const Link& a, const Link& b) { return a.Out < b.Out; });
  plan.ByIn = plan.Links;
  std::stable_sort(plan.ByIn.begin(), plan.ByIn.end(), [](const Link& a, const Link& b) { return a.In < b.In; });
  auto starts = [](const std::vector<Link>& links, std::size_t runs, bool byOut) {
    std::vector<std::uint32_t> first(runs + 1, 0);
    for (const Link& l : links) ++first[(byOut ? l.Out : l.In) + 1];
    for (std::size_t r = 0; r < runs; ++r) first[r + 1] += first[r];
    return first;
  };
  plan.OutStarts = starts(plan.Links, plan.OutRuns.size(), true);
  plan.InStarts = starts(plan.ByIn, plan.InRuns.size(), false);
  for (std::size_t k = 0; k < plan.Links.size();) {
    std::size_t e = k;
    int plain = 0;
    int permuted = 0;
    for (; e < plan.Links.size() && plan.Links[e].Out == plan.Links[k].Out; ++e)
      ++(plan.Links[e].Perm < 0 ? plain : permuted);
    plan.MostTerms = std::max(plan.MostTerms, plain + permuted);
    // Adding to zero rounds nothing.
    plan.Roundings = std::max(plan.Roundings, plain > 0 ? plain - 1 + permuted : std::max(0, permuted - 1));
    k = e;
  }
  return plan;
}

ReorderPlan PlanReorder(const LayerIndex& from, const LayerIndex& to) {
  const int w = from.Shape().Width;
  // Positions below b and from b on: the source reads one side first, its
  // prefix the flag and that side; the target reads the other side first,
  // so its prefix is the flag and the source's suffix, and its suffix the
  // source prefix's positions. b never falls inside the pair.
  const bool left = from.Order() == Reading::LeftFirst;
  int b = left ? std::max(0, w + 1 - kReorderSuffixPositions) : std::min(w + 1, kReorderSuffixPositions);
  if (from.Shape().Pair >= 0 && b == from.Shape().Pair + 1) ++b;
  const int m = SuffixSlot(from, left ? b : b - 1);
  const int mTo = SuffixSlot(to, left ? b - 1 : b);

  // A source suffix's rank in its class, and a target prefix's rank, both
  // come from walks in their own orders; a suffix read as digits (one a
  // position, base the plug kinds) joins the two.
  std::vector<int> positions;
  for (int t = m; t < from.Slots(); ++t)
    for (const int p : {from.SlotAt(t).First, from.SlotAt(t).Second})
      if (p >= 0) positions.push_back(p);
  const auto kinds = static_cast<std::uint32_t>(from.Kinds());
  auto number = [&](Word word) {
    std::uint32_t n = 0;
    std::uint32_t unit = 1;
    for (const int p : positions) {
      n += static_cast<std::uint32_t>(PlugAt(word, p)) * unit;
      unit *= kinds;
    }
    return n;
  };
  std::uint32_t numbers = 1;
  for (std::size_t i = 0; i < positions.size(); ++i) numbers *= kinds;
  constexpr std::uint32_t kNoClass = ~std::uint32_t{0};
  std::vector<std::uint32_t> classOf(numbers, kNoClass);
  std::vector<std::uint32_t> rankOf(numbers, 0);

  const std::vector<Prefix> sources = PrefixesOf(from, m);
  std::map<std::tuple<int, int, int>, std::uint32_t> classIds;
  std::vector<std::uint64_t> classSizes;
  std::vector<std::uint32_t> sourceClass;
  for (const Prefix& p : sources) {
    const auto [at, added] =
        classIds.emplace(std::make_tuple(p.After.Height, p.After.Balance, p.After.Ends),
                         static_cast<std::uint32_t>(classSizes.size()));
    if (added) {
      classSizes.push_back(p.Length);
      auto each = [&, id = at->second](Word suffix, std::uint64_t rank, WalkState) {
        const std::uint32_t n = number(suffix);
        classOf[n] = id;
        rankOf[n] = static_cast<std::uint32_t>(rank);
      };
      ForEachPrefix(from, m, from.Slots(), 0, 0, p.After, each);
    }
    sourceClass.push_back(at->second);
  }

  ReorderPlan plan;
  std::vector<std::int32_t> tableOf(2 * classSizes.size(), -1);
  std::vector<WalkState> tableAfter;
  for (const Prefix& q : PrefixesOf(to, mTo)) {
    const std::uint32_t n = number(q.Bits);
    const std::uint32_t id = classOf[n];
    ZENKORA_CHECK(id != kNoClass, "a state has no place in the other reading");
    std::int32_t& table = tableOf[2 * id + ((q.Bits & kSkipBit) != 0 ? 1 : 0)];
    if (table < 0) {
      table = static_cast<std::int32_t>(plan.Targets.size());
      plan.Targets.emplace_back(classSizes[id]);
      tableAfter.push_back(q.After);
    }
    plan.Targets[table][rankOf[n]] = q.Rank;
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const Prefix& p = sources[i];
    const std::int32_t table = tableOf[2 * sourceClass[i] + ((p.Bits & kSkipBit) != 0 ? 1 : 0)];
    ZENKORA_CHECK(table >= 0, "a state has no place in the other reading");
    plan.Parts.push_back(ReorderPlan::Part{p.Rank, p.Length, to.SuffixRank(p.Bits, mTo, tableAfter[table]),
                                           static_cast<std::uint32_t>(table)});
  }
  std::sort(plan.Parts.begin(), plan.Parts.end(), [](const ReorderPlan::Part& a, const ReorderPlan::Part& b) {
    return a.Table != b.Table ? a.Table < b.Table : a.Offset < b.Offset;
  });
  plan.TableParts.assign(plan.Targets.size() + 1, 0);
  for (const ReorderPlan::Part& part : plan.Parts) ++plan.TableParts[part.Table + 1];
  for (std::size_t t = 0; t < plan.Targets.size(); ++t) plan.TableParts[t + 1] += plan.TableParts[t];
  return plan;
}

}  // namespace zenkora::frontier
