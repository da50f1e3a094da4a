// A fault of the program itself, never of what it was asked: an invariant
// that only a bug can break. An Exception tells a user what went wrong with
// a request and is shown in their words; a failed check says where the
// program is wrong and aborts, as ninja's Fatal() does, since nothing
// computed after it could be trusted.
#pragma once

namespace zenkora {

// Writes "zenkora: internal error at FILE:LINE: what" on standard error and
// aborts.
[[noreturn]] void Fatal(const char* file, int line, const char* what);

}  // namespace zenkora

// Checks an invariant in every build; on the hot paths it costs one test
// and a branch that is never taken.
#define ZENKORA_CHECK(condition, what)                                           \
  (__builtin_expect(static_cast<bool>(condition), 1) ? static_cast<void>(0) \
                                                      : ::zenkora::Fatal(__FILE__, __LINE__, (what)))
