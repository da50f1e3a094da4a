/*
 * Reports a broken invariant and aborts, flushing standard output first because abort need not
 * flush it.
 */
#include "search/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace zenkora {

void Fatal(const char* file, int line, const char* what) {
  std::fflush(stdout);
  std::fprintf(stderr, "zenkora: internal error at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace zenkora
