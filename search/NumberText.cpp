/*
 * Turns path counts and grid sizes into text; grouping is a second pass over the plain decimal
 * digits.
 */
#include "search/NumberText.h"

#include <algorithm>

namespace zenkora {

std::string ToDecimal(unsigned __int128 n) {
  std::string digits;
  // Runs once even for 0, which gives "0"; digits come out lowest first, hence the reverse.
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string GroupDigits(const std::string& plain) {
  std::string grouped;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // In "1000" the comma goes in at i = 1, where three digits are left.
    if (i != 0 && (plain.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(plain[i]);
  }
  return grouped;
}

std::string ToGroupedDecimal(unsigned __int128 n) { return GroupDigits(ToDecimal(n)); }

std::string SizeText(int rows, int columns) { return std::to_string(rows) + " x " + std::to_string(columns); }

}  // namespace zenkora
