#include "count/Residues.h"

#include <gmpxx.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "count/FrontierCount.h"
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

mpz_class Product(const std::vector<Congruence>& c) {
  mpz_class product = 1;
  for (const Congruence& x : c) product *= BigModulus(x.M);
  return product;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Modulus ModulusAt(int i) {
  static std::mutex mutex;
  static std::vector<Modulus> moduli{0};
  const std::lock_guard<std::mutex> lock(mutex);
  mpz_class candidate = Big(moduli.size() == 1 ? ~Modulus{0} : moduli.back() - 2);
  while (static_cast<int>(moduli.size()) <= i) {
    // Baillie-PSW, which no composite below 2^64 passes.
    if (mpz_probab_prime_p(candidate.get_mpz_t(), 25) != 0) moduli.push_back(Word(candidate));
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
  if (text.size() > 20 || !AllDigits(text)) return std::nullopt;
  const mpz_class n(text, 10);
  const mpz_class top = BigModulus(0);
  if (n < 2 || n > top) return std::nullopt;
  return n == top ? Modulus{0} : Word(n);
}

CountRange RangeOf(double sum, long power, double roundings, bool lowKnown) {
  CountRange range;
  if (sum <= 0) return range;
  // sum = m 2^e exactly, m a whole number of 53 bits. Each rounding changed
  // a sum by a factor within 1 +- 2^-53, so the count lies within
  // sum (1 +- 2^-53)^-r; for r well below 2^40 that is within
  // sum (1 +- d), d = r 2^-52, and sum d = m r 2^(e-52).
  int exponent = 0;
  const double fraction = std::frexp(sum, &exponent);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const long e = exponent - 53 + power;
  const mpz_class mr = Big(m) * Big(static_cast<std::uint64_t>(std::ceil(roundings)));
  mpz_class low = (Big(m) << 52) - mr;
  mpz_class high = (Big(m) << 52) + mr;
  const long shift = e - 52;
  if (shift >= 0) {
    low <<= shift;
    high <<= shift;
  } else {
    mpz_fdiv_q_2exp(low.get_mpz_t(), low.get_mpz_t(), static_cast<mp_bitcnt_t>(-shift));
    mpz_cdiv_q_2exp(high.get_mpz_t(), high.get_mpz_t(), static_cast<mp_bitcnt_t>(-shift));
  }
  if (!lowKnown || low < 0) low = 0;
  range.Low = low.get_str();
  range.High = high.get_str();
  return range;
}

int RangeBits(const CountRange& range) {
  const mpz_class width = mpz_class(range.High) - mpz_class(range.Low);
  return width <= 0 ? 0 : static_cast<int>(mpz_sizeinbase(width.get_mpz_t(), 2));
}

bool ModuliFix(const std::vector<Congruence>& c, const CountRange& range) {
  return Product(c) > mpz_class(range.High) - mpz_class(range.Low);
}

std::optional<std::string> JoinResidues(const std::vector<Congruence>& c, const CountRange& range) {
  // x runs through the solutions for the moduli so far: x = r mod M.
  mpz_class x = 0;
  mpz_class product = 1;
  for (const Congruence& k : c) {
    const mpz_class m = BigModulus(k.M);
    mpz_class inverse;
    const mpz_class base = product % m;
    mpz_invert(inverse.get_mpz_t(), base.get_mpz_t(), m.get_mpz_t());
    mpz_class t = ((Big(k.Residue) - x) * inverse) % m;
    if (t < 0) t += m;
    x += product * t;
    product *= m;
  }
  // The one number from Low on with these residues.
  const mpz_class low(range.Low);
  mpz_class offset = (x - low) % product;
  if (offset < 0) offset += product;
  const mpz_class count = low + offset;
  if (count > mpz_class(range.High)) return std::nullopt;
  return count.get_str();
}

std::string FormatResidueLine(const ResidueLine& line) {
  return "residue: " + std::to_string(line.Rows) + " x " + std::to_string(line.Columns) + " mod " +
         ModulusText(line.Value.M) + " = " + std::to_string(line.Value.Residue) + " (count from " +
         line.Range.Low + " to " + line.Range.High + ")";
}

std::optional<ResidueLine> ParseResidueLine(const std::string& text) {
  // residue: R x C mod M = V (count from LOW to HIGH)
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (words.size() != 13 || words[0] != "residue:" || words[2] != "x" || words[4] != "mod" || words[6] != "=" ||
      words[8] != "(count" || words[9] != "from" || words[11] != "to" || words[12].empty() ||
      words[12].back() != ')')
    return std::nullopt;
  words[12].pop_back();
  ResidueLine line;
  auto number = [](const std::string& w, auto& out) {
    const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && ptr == w.data() + w.size();
  };
  const std::optional<Modulus> m = ParseModulus(words[5]);
  if (!m || !number(words[1], line.Rows) || !number(words[3], line.Columns) ||
      !number(words[7], line.Value.Residue) || !AllDigits(words[10]) || !AllDigits(words[12]))
    return std::nullopt;
  line.Value.M = *m;
  if (*m != 0 && line.Value.Residue >= *m) return std::nullopt;
  line.Range.Low = mpz_class(words[10]).get_str();
  line.Range.High = mpz_class(words[12]).get_str();
  if (mpz_class(line.Range.Low) > mpz_class(line.Range.High)) return std::nullopt;
  return line;
}

std::string CombineResidueLines(const std::vector<ResidueLine>& lines) {
  if (lines.empty()) throw Exception("There are no residues to combine.");
  const ResidueLine& first = lines.front();
  const std::string grid = SizeText(first.Rows, first.Columns);
  const std::string moduliHint =
      FillIn("zenkora-cli %1 %2 --moduli lists the moduli it needs", first.Rows, first.Columns);
  std::map<Modulus, std::uint64_t> residues;
  mpz_class low(first.Range.Low);
  mpz_class high(first.Range.High);
  for (const ResidueLine& l : lines) {
    if (l.Rows != first.Rows || l.Columns != first.Columns)
      throw Exception("The residues are of different grids: %1 and %2.", grid, SizeText(l.Rows, l.Columns));
    const auto [at, added] = residues.emplace(l.Value.M, l.Value.Residue);
    if (!added && at->second != l.Value.Residue)
      throw Exception("Two residues modulo %1 disagree: %2 and %3.", ModulusText(l.Value.M), at->second,
                      l.Value.Residue);
    // Every range holds the count; together they hold it in their overlap.
    low = std::max(low, mpz_class(l.Range.Low));
    high = std::min(high, mpz_class(l.Range.High));
  }
  if (low > high) throw Exception("The residues' ranges for the count of %1 do not overlap.", grid);
  std::vector<Congruence> c;
  for (const auto& [m, r] : residues) c.push_back(Congruence{m, r});
  for (std::size_t i = 0; i < c.size(); ++i)
    for (std::size_t j = i + 1; j < c.size(); ++j) {
      mpz_class g;
      const mpz_class a = BigModulus(c[i].M);
      const mpz_class b = BigModulus(c[j].M);
      mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
      if (g != 1)
        throw Exception("The moduli %1 and %2 share a factor, so their residues cannot be joined (%3).",
                        ModulusText(c[i].M), ModulusText(c[j].M), moduliHint);
    }
  const CountRange range{low.get_str(), high.get_str()};
  if (!ModuliFix(c, range)) {
    const int bits = RangeBits(range);
    const std::size_t needed = ModuliFor(bits).size();
    throw Exception(
        "The residues cannot fix the count of %1: the range the jobs put it in spans up to 2^%2 numbers, more "
        "than the moduli's product; %3 moduli near 2^64 fix it, and the jobs gave %4 (%5).",
        grid, bits, needed, c.size(), moduliHint);
  }
  const std::optional<std::string> count = JoinResidues(c, range);
  if (!count) throw Exception("The residues for the count of %1 disagree with the range the jobs found.", grid);
  return *count;
}

}  // namespace zenkora
