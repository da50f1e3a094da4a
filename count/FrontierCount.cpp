#include "count/FrontierCount.h"

#include <algorithm>
#include <utility>

#include "count/Frontier.h"

namespace zenkora {

using namespace frontier;

CountResult CountPaths(int rows, int columns, const CountOptions& options) {
  const Grid g = MakeGrid(rows, columns);
  CountResult result;
  result.MaxStates = 1;
  const int threads = ThreadCount(options);
  Layer layer;
  layer.Parts.push_back({Entry{0, 1, 0}});
  layer.Size = 1;
  for (int cell = 0; cell < g.Cells(); ++cell) {
    if (options.KeepAlive && options.KeepAlive(CountProgress{cell, g.Cells()})) {
      result.Stopped = true;
      return result;
    }
    layer = Advance(g, cell, std::move(layer), threads);
    result.MaxStates = std::max(result.MaxStates, layer.Size);
  }
  // The end cell leaves one key: 0, nothing open.
  for (const auto& part : layer.Parts)
    for (const Entry& e : part) result.Paths = CheckedAdd(result.Paths, e.Count());
  return result;
}

std::string ToDecimal(PathCount n) {
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string ToGroupedDecimal(PathCount n) {
  const std::string plain = ToDecimal(n);
  std::string grouped;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i != 0 && (plain.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(plain[i]);
  }
  return grouped;
}

}  // namespace zenkora
