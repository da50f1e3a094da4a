// A count as the window shows it, with thousands separators:
// "2,688,307,514".
#pragma once

#include <QString>

#include <cstdint>

#include "search/NumberText.h"

namespace zenkora {

// A path count (PathCount) or any smaller number.
inline QString Grouped(unsigned __int128 n) { return QString::fromStdString(ToGroupedDecimal(n)); }
inline QString Grouped(std::uint64_t n) { return Grouped(static_cast<unsigned __int128>(n)); }
// Paths found: a count below 0, which none should be, shows as 0.
inline QString Grouped(std::int64_t n) { return Grouped(static_cast<std::uint64_t>(n < 0 ? 0 : n)); }

}  // namespace zenkora
