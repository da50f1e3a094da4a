/*
 * Wraps memset and memcpy, with noipa keeping GCC from carrying a caller's constant size into
 * them.
 */
#include "search/WholeArray.h"

#include <cstring>

namespace zenkora {

#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noipa]]
#endif
void ClearWhole(void* to, std::size_t bytes) {
  std::memset(to, 0, bytes);
}

#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noipa]]
#endif
void CopyWhole(void* to, const void* from, std::size_t bytes) {
  // The two ranges must not overlap, as memcpy requires.
  std::memcpy(to, from, bytes);
}

}  // namespace zenkora
