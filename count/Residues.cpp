#include "count/Residues.h"

#include <gmpxx.h>

#include <algorithm>
#include <mutex>

#include "search/Exception.h"
#include "search/NumberText.h"

namespace zenkora {
namespace {

mpz_class Big(std::uint64_t n) {
  mpz_class z;
  mpz_import(z.get_mpz_t(), 1, 1, sizeof n, 0, 0, &n);
  return z;
}

mpz_class BigModulus(Modulus m) {
  if (m != 0) return Big(m);
  mpz_class z = 1;
  return z << 64;
}

std::uint64_t Word(const mpz_class& n) {
  std::uint64_t w = 0;
  std::size_t count = 0;
  mpz_export(&w, &count, 1, sizeof w, 0, 0, n.get_mpz_t());
  return count == 0 ? 0 : w;
}

int Bits(const mpz_class& n) { return n == 0 ? 0 : static_cast<int>(mpz_sizeinbase(n.get_mpz_t(), 2)); }

mpz_class Gcd(const mpz_class& a, const mpz_class& b) {
  mpz_class g;
  mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return g;
}

// x mod m, from 0 to m - 1.
mpz_class Mod(const mpz_class& x, const mpz_class& m) {
  mpz_class r;
  mpz_fdiv_r(r.get_mpz_t(), x.get_mpz_t(), m.get_mpz_t());
  return r;
}

[[noreturn]] void Disagree(const Congruence& a, const Congruence& b, const mpz_class& shared) {
  if (a.M == b.M)
    throw Exception("Two residues modulo %1 disagree: %2 and %3.", ModulusText(a.M), a.Residue, b.Residue);
  throw Exception("The residues %1 modulo %2 and %3 modulo %4 disagree modulo %5, the factor their moduli share.",
                  a.Residue, ModulusText(a.M), b.Residue, ModulusText(b.M), shared.get_str());
}

}  // namespace

Modulus ModulusAt(int i) {
  static std::mutex mutex;
  static std::vector<Modulus> moduli{Modulus{1} << 32};
  const std::lock_guard<std::mutex> lock(mutex);
  Modulus candidate = moduli.size() == 1 ? (Modulus{1} << 32) - 1 : moduli.back() - 2;
  while (static_cast<int>(moduli.size()) <= i) {
    // Below 2^64 the test is exact.
    if (mpz_probab_prime_p(Big(candidate).get_mpz_t(), 25) != 0) moduli.push_back(candidate);
    candidate -= 2;
  }
  return moduli[i];
}

std::vector<Modulus> ModuliFor(int bits) {
  std::vector<Modulus> moduli;
  mpz_class product = 1;
  const mpz_class bound = mpz_class(1) << std::max(0, bits);
  while (product <= bound) {
    moduli.push_back(ModulusAt(static_cast<int>(moduli.size())));
    product *= BigModulus(moduli.back());
  }
  return moduli;
}

std::string ModulusText(Modulus m) { return BigModulus(m).get_str(); }

std::optional<Modulus> ParseModulus(const std::string& text) {
  if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const mpz_class n(text, 10);
  const mpz_class top = BigModulus(0);
  if (n < 2 || n > top) return std::nullopt;
  return n == top ? Modulus{0} : Word(n);
}

JoinedCount JoinCount(const std::vector<Congruence>& c, int boundBits) {
  // The largest moduli first: the fewest steps reach the bound. Once the
  // moduli's least common multiple passes the bound by well over the
  // check's bits, the rest are only held against the count they fix, so
  // that many residues cost a reduction each rather than ever larger
  // numbers.
  std::vector<Congruence> order = c;
  std::stable_sort(order.begin(), order.end(),
                   [](const Congruence& a, const Congruence& b) { return BigModulus(a.M) > BigModulus(b.M); });
  const int enough = std::max(0, boundBits) + kCheckBits + 64;
  mpz_class x = 0;    // the residues so far: x modulo lcm
  mpz_class lcm = 1;
  std::size_t joined = 0;
  for (; joined < order.size() && Bits(lcm) <= enough; ++joined) {
    const Congruence& k = order[joined];
    const mpz_class m = BigModulus(k.M);
    const mpz_class r = Big(k.Residue);
    const mpz_class g = Gcd(lcm, m);
    const mpz_class gap = r - x;
    if (Mod(gap, g) != 0) {
      // Residues that agree pairwise have a common solution: some earlier
      // one disagrees with this one.
      for (std::size_t j = 0; j < joined; ++j) {
        const mpz_class shared = Gcd(BigModulus(order[j].M), m);
        if (Mod(Big(order[j].Residue) - r, shared) != 0) Disagree(order[j], k, shared);
      }
    }
    // x + lcm t = r (mod m): t = (gap / g) (lcm / g)^-1 modulo m / g.
    const mpz_class mg = m / g;
    const mpz_class lg = lcm / g;
    mpz_class inverse;
    mpz_invert(inverse.get_mpz_t(), Mod(lg, mg).get_mpz_t(), mg.get_mpz_t());
    const mpz_class t = Mod(mpz_class(gap / g) * inverse, mg);
    x += lcm * t;
    lcm *= mg;
  }
  JoinedCount result;
  result.Lcm = lcm.get_str();
  result.LcmBits = Bits(lcm);
  if (Bits(lcm) <= std::max(0, boundBits) + kCheckBits) {
    result.Result = JoinedCount::kTooFew;
    return result;
  }
  if (Bits(x) > std::max(0, boundBits)) {
    result.Result = JoinedCount::kPastBound;
    return result;
  }
  for (std::size_t j = joined; j < order.size(); ++j)
    if (Mod(x, BigModulus(order[j].M)) != Big(order[j].Residue))
      throw Exception("The residue %1 modulo %2 disagrees with the count the other residues fix.",
                      order[j].Residue, ModulusText(order[j].M));
  result.Result = JoinedCount::kFixed;
  result.Count = x.get_str();
  return result;
}

}  // namespace zenkora
