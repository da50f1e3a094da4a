// Whole clears and copies of the searches' fixed-size arrays, through the C
// library. Compilers expand a fixed-size clear or copy of 1 KB inline as
// `rep stos` or `rep movs`, which takes over twice as long on current x86
// cores as the library's vector loop; these functions hide the size from
// the caller so that the call stays. Every byte is still cleared or copied.
#pragma once

#include <cstddef>

namespace zenkora {

void ClearWhole(void* to, std::size_t bytes);
void CopyWhole(void* to, const void* from, std::size_t bytes);

}  // namespace zenkora
