#include "count/FrontierCount.h"

#include <gmpxx.h>
#include <gtest/gtest.h>


#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "search/Exception.h"
#include "search/NumberText.h"

namespace zenkora {
namespace {

// A decimal text modulo 2^64, to hold an exact count against a count that
// wraps.
std::uint64_t Wrapped(const std::string& decimal) {
  std::uint64_t n = 0;
  for (char ch : decimal) n = n * 10 + static_cast<std::uint64_t>(ch - '0');
  return n;
}

// A decimal text modulo m (0: 2^64).
std::uint64_t Mod(const std::string& decimal, Modulus m) {
  const unsigned __int128 big = m == 0 ? static_cast<unsigned __int128>(1) << 64 : m;
  unsigned __int128 r = 0;
  for (char ch : decimal) r = (r * 10 + static_cast<unsigned>(ch - '0')) % big;
  return static_cast<std::uint64_t>(r);
}

// A plain depth-first walk over the grid, independent of the frontier
// program: it counts the walks from the top-left cell that make MoveCount
// moves and stop on the bottom-right cell.
class BruteForce {
 public:
  BruteForce(int rows, int columns)
      : rows_(rows), columns_(columns), seen_(rows * columns, false) {
    moves_ = rows * columns - ((rows % 2 == 0 && columns % 2 == 0) ? 2 : 1);
  }
  std::uint64_t Count() {
    seen_[0] = true;
    return Walk(0, 0, 0);
  }

 private:
  std::uint64_t Walk(int x, int y, int made) {
    const bool atEnd = x == columns_ - 1 && y == rows_ - 1;
    if (made == moves_) return atEnd ? 1 : 0;
    if (atEnd) return 0;
    static constexpr int kDx[] = {1, -1, 0, 0};
    static constexpr int kDy[] = {0, 0, 1, -1};
    std::uint64_t total = 0;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + kDx[d], ny = y + kDy[d];
      if (nx < 0 || ny < 0 || nx >= columns_ || ny >= rows_ || seen_[ny * columns_ + nx]) continue;
      seen_[ny * columns_ + nx] = true;
      total += Walk(nx, ny, made + 1);
      seen_[ny * columns_ + nx] = false;
    }
    return total;
  }

  int rows_, columns_, moves_;
  std::vector<bool> seen_;
};

// A second count by a transfer matrix written another way, for grids too
// long to walk: the frontier's edges carry the name of their path piece
// (the start's piece a name of its own), pieces joined by renaming, states
// kept in a map; counts wrap modulo 2^64. No nesting of brackets, no
// colours, no numbering of states.
class LabelCount {
 public:
  LabelCount(int rows, int columns) : w_(std::min(rows, columns)), h_(std::max(rows, columns)) {
    skip_ = rows % 2 == 0 && columns % 2 == 0;
  }

  std::uint64_t Count() {
    std::map<State, std::uint64_t> layer{{State(w_ + 2, 0), 1}};
    for (int r = 0; r < h_; ++r) {
      for (int c = 0; c < w_; ++c) {
        std::map<State, std::uint64_t> next;
        for (const auto& [s, n] : layer)
          Step(s, c, r, [&](State t) { next[Named(t)] += n; });
        layer.swap(next);
      }
    }
    std::uint64_t total = 0;
    for (const auto& [s, n] : layer) total += n;
    return total;
  }

 private:
  // Positions 0..w_ as the frontier program has them, then whether the
  // left-out cell is used.
  using State = std::vector<int>;
  static constexpr int kStart = 1000;

  template <class Emit>
  void Step(State s, int c, int r, Emit emit) {
    const int a = s[c], b = s[c + 1];
    const bool down = r + 1 < h_, right = c + 1 < w_;
    const bool first = c == 0 && r == 0, last = c == w_ - 1 && r == h_ - 1;
    auto with = [&](int atC, int atC1) {
      State t = s;
      t[c] = atC;
      t[c + 1] = atC1;
      return t;
    };
    if (first) {
      if (last) emit(s);
      if (down) emit(with(kStart, 0));
      if (right) emit(with(0, kStart));
      return;
    }
    if (last) {
      State rest = with(0, 0);
      const bool empty = std::all_of(rest.begin(), rest.begin() + w_ + 1, [](int x) { return x == 0; });
      const bool arrives = (a == kStart && b == 0) || (a == 0 && b == kStart);
      if (empty && arrives && (!skip_ || s[w_ + 1]))
        emit(rest);
      return;
    }
    auto shifted = [&](State t) {
      if (c == w_ - 1) {
        t.insert(t.begin(), 0);
        t.erase(t.begin() + w_ + 1);
      }
      return t;
    };
    if (a == 0 && b == 0) {
      if (down && right) emit(shifted(with(999, 999)));
      if (skip_ && (c + r) % 2 == 1 && !s[w_ + 1]) {
        State t = s;
        t[w_ + 1] = 1;
        emit(shifted(t));
      }
      return;
    }
    if (a == 0 || b == 0) {
      const int x = a | b;
      if (down) emit(shifted(with(x, 0)));
      if (right) emit(shifted(with(0, x)));
      return;
    }
    if (a == b) return;  // a loop
    // The far end of one piece takes the other's name (the start's wins).
    const int keep = b == kStart ? b : a;
    const int lose = keep == a ? b : a;
    State t = with(0, 0);
    for (int i = 0; i <= w_; ++i)
      if (t[i] == lose) t[i] = keep;
    emit(shifted(t));
  }

  // Pieces renamed 1, 2, ... in order along the frontier, so that equal
  // frontiers meet in the map.
  State Named(State s) {
    std::map<int, int> names;
    for (int i = 0; i <= w_; ++i) {
      if (s[i] == 0 || s[i] == kStart) continue;
      auto [at, added] = names.emplace(s[i], static_cast<int>(names.size()) + 1);
      s[i] = at->second;
    }
    return s;
  }

  int w_, h_;
  bool skip_;
};

TEST(FrontierCountTest, SquareGridsMatchThePublishedCounts) {
  // OEIS A001184 (odd sides) and A121788 (even sides, one cell skipped).
  // 14 x 14 and larger take too long under the sanitizers; count_bench
  // checks them up to 17 x 17.
  const struct {
    int side;
    const char* paths;
  } kCases[] = {
      {1, "1"},
      {2, "2"},
      {3, "2"},
      {4, "32"},
      {5, "104"},
      {6, "10180"},
      {7, "111712"},
      {8, "67590888"},
      {9, "2688307514"},
      {10, "9628765945000"},
      {11, "1445778936756068"},
      {12, "29725924602729604016"},
      {13, "17337631013706758184626"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.side);
    EXPECT_EQ(CountPathsExactly(c.side, c.side).Paths, c.paths);
    if (c.side <= 12) {
      EXPECT_EQ(ToDecimal(CountPaths(c.side, c.side).Paths), c.paths);
    }
  }
}

// A014523: the paths of 4 x (2n + 1), from its generating function
// (1 - 3x + x^2) / (1 - 7x + 9x^2 - 7x^3 + x^4).
std::string FourBy(int columns) {
  std::vector<mpz_class> a = {1, 4, 20, 111};
  while (static_cast<int>(a.size()) <= (columns - 1) / 2) {
    const std::size_t n = a.size();
    a.push_back(7 * a[n - 1] - 9 * a[n - 2] + 7 * a[n - 3] - a[n - 4]);
  }
  return a[(columns - 1) / 2].get_str();
}

TEST(FrontierCountTest, LongGridsMatchThePublishedCounts) {
  // Counts of hundreds of digits, joined from dozens of residues.
  const struct {
    int rows, columns;
    std::string paths;
  } kCases[] = {
      {4, 999, FourBy(999)},               // A014523, 374 digits
      {999, 4, FourBy(999)},
      {4, 3, "4"},                         // A014523 a(1)
      {5, 22, "3225945847829"},            // A014584
      {5, 23, "13444117980220"},           // A014584
      {7, 8, "851073"},                    // A333580
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    const ExactCount r = CountPathsExactly(c.rows, c.columns);
    EXPECT_EQ(r.Paths, c.paths);
    EXPECT_LE(mpz_sizeinbase(mpz_class(c.paths).get_mpz_t(), 2), static_cast<std::size_t>(r.Check.BoundBits));
  }
  EXPECT_EQ(FourBy(999).size(), 374u);
}

TEST(FrontierCountTest, TheBoundHoldsTheLargestKnownCounts) {
  // A001184 and A121788 up to 18 x 18; 19 x 19 as GGCount counts it.
  const struct {
    int side;
    const char* paths;
  } kCases[] = {
      {14, "1998903003325610328086958408"},
      {15, "4628650743368437273677525554148"},
      {16, "2937440223891635053435045277805847436"},
      {17, "27478778338807945303765092195103685118924"},
      {18, "94555056448262478314997568263027383699860223148"},
      {19, "3624535898373102388136082434499102953622088789490358"},
  };
  for (const auto& c : kCases)
    EXPECT_LE(mpz_sizeinbase(mpz_class(c.paths).get_mpz_t(), 2), static_cast<std::size_t>(CountBoundBits(c.side, c.side)))
        << c.side;
}

TEST(FrontierCountTest, SmallGridsAgreeWithAPlainWalkInBothOrientations) {
  std::vector<std::pair<int, int>> sizes;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c)
      if (r * c <= 30) sizes.emplace_back(r, c);
  for (int thin = 1; thin <= 3; ++thin)
    for (int length = 7; length <= 12; ++length) {
      sizes.emplace_back(thin, length);
      sizes.emplace_back(length, thin);
    }
  for (auto [r, c] : sizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const std::uint64_t expected = BruteForce(r, c).Count();
    EXPECT_EQ(CountPaths(r, c).Paths, PathCount{expected});
    EXPECT_EQ(LabelCount(r, c).Count(), expected);
  }
}

TEST(FrontierCountTest, LongGridsAgreeWithATransferMatrixOfAnotherKind) {
  // Counts of hundreds of bits, past what the window's 128-bit counts hold,
  // and many moduli in several passes: 7 x 101 has 95 digits.
  const std::pair<int, int> kSizes[] = {{2, 60}, {61, 3}, {4, 90}, {5, 77}, {6, 64}, {7, 101}, {40, 8}};
  for (auto [r, c] : kSizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const ExactCount exact = CountPathsExactly(r, c);
    EXPECT_EQ(Wrapped(exact.Paths), LabelCount(r, c).Count());
    if (r == 7) {
      EXPECT_EQ(exact.Paths.size(), 95u);
    }
  }
}

TEST(FrontierCountTest, ATransposedGridHasTheSameCount) {
  const std::pair<int, int> kSizes[] = {{3, 16}, {5, 12}, {7, 10}, {8, 11}, {10, 14}, {6, 16}, {9, 40}};
  for (auto [r, c] : kSizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const std::string wide = CountPathsExactly(r, c).Paths;
    EXPECT_NE(wide, "0");
    EXPECT_EQ(wide, CountPathsExactly(c, r).Paths);
  }
}

TEST(FrontierCountTest, AFrontierAlongTheLongerSideCountsTheSame) {
  // The same paths through layers of another width: 5 x 14 through
  // frontiers of 14 positions, and both sides even.
  CountOptions along;
  along.AlongLongerSide = true;
  const std::pair<int, int> kSizes[] = {{5, 14}, {14, 5}, {4, 12}, {3, 13}, {1, 9}};
  for (auto [r, c] : kSizes) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    const ExactCount wide = CountPathsExactly(r, c, along);
    const ExactCount narrow = CountPathsExactly(r, c);
    EXPECT_EQ(wide.Paths, narrow.Paths);
    if (std::min(r, c) > 1) {
      EXPECT_GT(wide.MaxStates, narrow.MaxStates);
    }
  }
  EXPECT_THROW(CountPathsExactly(5, 24, along), Exception);
}

TEST(FrontierCountTest, OneThreadAndTwoThreadsCountAlike) {
  CountOptions one, two;
  one.Threads = 1;
  two.Threads = 2;
  const CountResult a = CountPaths(14, 12, one);
  const CountResult b = CountPaths(14, 12, two);
  EXPECT_EQ(a.Paths, b.Paths);
  EXPECT_EQ(a.MaxStates, b.MaxStates);
  // Large enough that the steps are shared out in pieces.
  EXPECT_GT(a.MaxStates, 1u << 15);
}

TEST(FrontierCountTest, KeepAliveStopsTheCountAndIsToldTheCell) {
  CountOptions options;
  std::vector<int> cells;
  options.KeepAlive = [&](const CountProgress& p) {
    EXPECT_EQ(p.Cells, 30);
    cells.push_back(p.Cell);
    return p.Cell == 7;
  };
  const CountResult r = CountPaths(5, 6, options);
  EXPECT_TRUE(r.Stopped);
  EXPECT_EQ(r.Paths, 0u);
  EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(FrontierCountTest, SizesPastTheCountersReachAreRefused) {
  for (auto [r, c] : {std::pair{0, 5}, {5, 0}, {-1, -1}, {24, 24}, {24, 30}, {5, 1001}, {1001, 1}}) {
    SCOPED_TRACE(std::to_string(r) + " x " + std::to_string(c));
    EXPECT_THROW(CountPathsExactly(r, c), Exception);
    EXPECT_THROW(PlanCount(r, c), Exception);
    EXPECT_THROW(CountFromResidues(r, c, {Congruence{7, 1}}), Exception);
  }
  // The largest it takes is refused by nothing but its memory.
  EXPECT_GT(PlanCount(23, 1000).States, 1000000000u);
  EXPECT_EQ(PlanCount(1000, 23).States, PlanCount(23, 1000).States);
}

TEST(FrontierCountTest, ACountPast128BitsIsExactButNotAWindowCount) {
  const ExactCount exact = CountPathsExactly(5, 100);
  EXPECT_GT(exact.Paths.size(), 39u);  // 2^128 has 39 digits
  EXPECT_EQ(Wrapped(exact.Paths), LabelCount(5, 100).Count());
  try {
    CountPaths(5, 100);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("exceeds 128 bits"), std::string::npos) << e.what();
  }
}

TEST(FrontierCountTest, ACountThatCannotHaveItsMemoryFailsAtOnceSayingWhatItNeeds) {
  CountOptions options;
  options.MemoryLimit = 1 << 20;
  bool asked = false;
  options.KeepAlive = [&](const CountProgress&) { return asked = true; };
  try {
    CountPathsExactly(14, 14, options);
    FAIL() << "no error";
  } catch (const Exception& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Counting 14 x 14 needs at least"), std::string::npos) << message;
    EXPECT_NE(message.find("289,744 frontier states"), std::string::npos) << message;
    EXPECT_NE(message.find("only 1 MB is available"), std::string::npos) << message;
  }
  EXPECT_FALSE(asked);  // nothing was counted first
  // Given the least memory it needs, a count takes a pass a residue; given
  // what its plan says one pass needs, it never fails.
  options.KeepAlive = nullptr;
  const ExactCount free = CountPathsExactly(5, 60);
  options.MemoryLimit = free.LeastBytes;
  const ExactCount split = CountPathsExactly(5, 60, options);
  EXPECT_EQ(split.Paths, free.Paths);
  EXPECT_EQ(split.Passes, split.Check.Moduli);
  EXPECT_GT(split.Passes, 1);
  options.MemoryLimit = PlanCount(5, 60).Bytes(1);
  EXPECT_EQ(CountPathsExactly(5, 60, options).Paths, free.Paths);
  options.MemoryLimit = free.LeastBytes - 1;
  EXPECT_THROW(CountPathsExactly(5, 60, options), Exception);
}

TEST(FrontierCountTest, JobsResiduesAreTheCountsAndJoinIntoIt) {
  // 12 x 12: 29725924602729604016, past 2^64.
  const std::string exact = "29725924602729604016";
  const Modulus kModuli[] = {ModulusAt(0), ModulusAt(1), ModulusAt(2), 0, 18446744073709551557u, 1000003};
  std::vector<Congruence> residues;
  for (const Modulus m : kModuli) {
    SCOPED_TRACE(ModulusText(m));
    const ResidueCount r = CountPathsModulo(12, 12, m);
    EXPECT_EQ(r.Residue, Mod(exact, m));
    EXPECT_EQ(r.MaxStates, 40602u);
    residues.push_back(Congruence{m, r.Residue});
  }
  EXPECT_EQ(CountFromResidues(12, 12, residues).Paths, exact);
  EXPECT_EQ(CountFromResidues(12, 12, {residues[3], residues[4]}).Paths, exact);  // 128 bits pass 2^72 + 32
  // 2^32 and one prime pass the bound but leave no bits to check it.
  EXPECT_THROW(CountFromResidues(12, 12, {residues[0], residues[1]}), Exception);
  // A small modulus, a prime's residue checked by hand.
  EXPECT_EQ(CountPathsModulo(9, 9, 1000003).Residue, 2688307514u % 1000003u);
}

TEST(FrontierCountTest, ACountPastItsBoundTakesMoreModuliAndStaysExact) {
  // A bound of 2^20 on a count of 2^65: the moduli that pass it join into
  // a number past it, and the count goes on with more.
  CountOptions options;
  options.BoundBits = 20;
  const ExactCount r = CountPathsExactly(12, 12, options);
  EXPECT_EQ(r.Paths, "29725924602729604016");
  EXPECT_GT(r.Check.BoundBits, 65);
  EXPECT_GE(r.Check.CheckBits, kCheckBits);
  EXPECT_GT(r.Passes, 1);
}

}  // namespace
}  // namespace zenkora
