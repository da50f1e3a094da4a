// What a failing operation throws: a refused grid size in the core, a
// failing window, canvas, printer or file operation in the platform layer.
// The program catches these only where a command or start-up ends, and
// shows the message.
#pragma once

#include <stdexcept>
#include <string>

namespace zenkora {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zenkora
