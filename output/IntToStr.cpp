#include <charconv>

#include "output/Controls.h"

namespace zenkora {

std::string IntToStr(int value) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace zenkora
