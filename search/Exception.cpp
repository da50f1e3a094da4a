#include "search/Exception.h"

#include <exception>
#include <new>

namespace zenkora {

std::string FillIn(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < arguments.size()) {
        text += arguments[n];
        ++i;
        continue;
      }
    }
    text += pattern[i];
  }
  return text;
}

Exception::Exception(std::string pattern, std::vector<std::string> arguments)
    : std::runtime_error(FillIn(pattern, arguments)),
      pattern_(std::move(pattern)),
      arguments_(std::move(arguments)) {}

Exception CurrentError(const std::string& doing) {
  try {
    throw;
  } catch (const Exception& e) {
    if (*e.what() != '\0') return e;
  } catch (const std::bad_alloc&) {
    return doing.empty() ? Exception("Not enough memory.")
                         : Exception("Not enough memory while %1.", doing);
  } catch (const std::exception& e) {
    // A message of the standard library or of a system call, in English.
    const std::string what = e.what();
    if (!what.empty()) return Exception("%1", what);
  } catch (...) {
  }
  return doing.empty() ? Exception("An unexpected error occurred.")
                       : Exception("An unexpected error occurred while %1.", doing);
}

}  // namespace zenkora
