#include "app/dialogs/TypedNumber.h"

namespace zenkora {

std::optional<std::uint64_t> TypedNumber(const QString& text, std::uint64_t max) {
  const QString digits = text.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const QChar c : digits) {
    unsigned digit;
    if (c >= u'0' && c <= u'9')
      digit = c.unicode() - u'0';
    else if (c >= u'０' && c <= u'９')
      digit = c.unicode() - u'０';
    else
      return std::nullopt;
    // n * 10 + digit > max, without overflowing.
    if (digit > max || n > (max - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

}  // namespace zenkora
