// How much memory a count may take, asked of the system before the count
// allocates, so that a count too large fails at once with what it needs
// rather than after hours, or with the system's bare out-of-memory.
#pragma once

#include <cstdint>
#include <string>

namespace zenkora {

// The bytes this process can still allocate: the system's available memory,
// less what a limit on the address space (ulimit -v), on the data segment or
// on the control group leaves. Linux only; a figure it cannot read does not
// limit.
std::uint64_t AvailableMemory();

// "640 MB", "13.5 GB": bytes for a message.
std::string MemoryText(std::uint64_t bytes);

}  // namespace zenkora
