/*
 * Writes integers as decimal digits; the longest, INT64_MIN, needs 20 characters.
 */
#include <charconv>

#include "output/Controls.h"

namespace zenkora {

std::string IntToStr(std::int64_t value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace zenkora
