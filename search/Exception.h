// The program's one error type. Everything below the window and the runner
// throws it: a refused grid size or a count that would not fit in the core,
// a failing file, canvas or printer in the platform layer. A message is an
// English pattern whose variable parts are %1 to %9, kept apart from their
// values, so that a window may show the pattern translated and filled in;
// what() is the English text, filled in, as the runner prints it.
//
// The window and the runner catch errors of every type where a command, a
// thread beside the window or start-up ends (CurrentError), and report
// them; nothing below them catches what it cannot mend.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zenkora {

// pattern with %1 .. %9 replaced by arguments[0] .. arguments[8]. A
// placeholder without its argument, and every other %, stay as they are;
// arguments are not searched for placeholders in turn.
std::string FillIn(std::string_view pattern, const std::vector<std::string>& arguments);

// A message's variable part as text: text as it is, a whole number in
// decimal digits.
template <class T>
std::string MessageArgument(const T& value) {
  if constexpr (std::is_integral_v<T>)
    return std::to_string(value);
  else
    return std::string(value);
}

// FillIn("%1 x %2", rows, columns).
template <class... Args>
std::string FillIn(std::string_view pattern, const Args&... args) {
  return FillIn(pattern, std::vector<std::string>{MessageArgument(args)...});
}

class Exception : public std::runtime_error {
 public:
  // Exception("Grid size %1 x %2 is outside ...", rows, columns). The
  // arguments are text or whole numbers.
  template <class... Args>
  explicit Exception(std::string pattern, const Args&... args)
      : Exception(std::move(pattern), std::vector<std::string>{MessageArgument(args)...}) {}
  Exception(std::string pattern, std::vector<std::string> arguments);

  const std::string& Pattern() const { return pattern_; }
  const std::vector<std::string>& Arguments() const { return arguments_; }

 private:
  std::string pattern_;
  std::vector<std::string> arguments_;
};

// The exception being handled as the program's error, for a boundary that
// reports it: an Exception as it is; std::bad_alloc as "Not enough memory
// while DOING."; any other std::exception with its own message; anything
// else, and an empty message, as "An unexpected error occurred while
// DOING.". doing is what the
// boundary was doing, in English ("drawing random paths on the 15 x 15
// grid"); without it the sentences end before "while". Never an empty
// message.
// REQUIRES: called inside a catch block.
Exception CurrentError(const std::string& doing = {});

}  // namespace zenkora
