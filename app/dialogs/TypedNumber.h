// A whole number as a person types it into a box.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace zenkora {

// The whole number text names, from 0 to max: ASCII or full-width digits
// (as a Japanese input method gives them), blanks around them allowed.
// Nothing for an empty text, a sign, any other character, or a number over
// max.
std::optional<std::uint64_t> TypedNumber(const QString& text, std::uint64_t max);

}  // namespace zenkora
