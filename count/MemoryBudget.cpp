/*
 * Works out how much more memory the process can take as the smallest of several figures read from
 * the system, and formats byte counts for messages. A figure that is missing or unlimited becomes
 * the largest 64-bit value, so it drops out of the minimum.
 */
#include "count/MemoryBudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace zenkora {
namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// The "NAME: N kB" figure of /proc/meminfo, in bytes.
std::uint64_t MemInfo(const std::string& name) {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t kb = 0;
  std::string unit;
  // The key is read with its colon, and getline then discards the unit, if the line has one.
  while (in >> key >> kb) {
    std::getline(in, unit);
    if (key == name + ":") return kb * 1024;
  }
  return kUnlimited;
}

// The process's mapped address space, in bytes.
std::uint64_t AddressSpace() {
  std::ifstream in("/proc/self/statm");
  std::uint64_t pages = 0;
  if (!(in >> pages)) return 0;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Both limits are compared with the whole mapped address space, so the data segment's headroom
// comes out low rather than high.
std::uint64_t Headroom(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  const std::uint64_t used = AddressSpace();
  // The subtraction is unsigned and would wrap to a huge headroom if usage exceeded the limit.
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

std::uint64_t FileNumber(const char* path) {
  std::ifstream in(path);
  std::string text;
  // The control group writes "max" where no limit is set.
  if (!(in >> text) || text == "max") return kUnlimited;
  std::istringstream number(text);
  std::uint64_t n = 0;
  return number >> n ? n : kUnlimited;
}

std::uint64_t GroupHeadroom() {
  const std::uint64_t limit = FileNumber("/sys/fs/cgroup/memory.max");
  if (limit == kUnlimited) return kUnlimited;
  const std::uint64_t used = FileNumber("/sys/fs/cgroup/memory.current");
  if (used == kUnlimited) return kUnlimited;
  return limit > used ? limit - used : 0;
}

}  // namespace

std::uint64_t AvailableMemory() {
  return std::min({MemInfo("MemAvailable"), Headroom(RLIMIT_AS), Headroom(RLIMIT_DATA), GroupHeadroom()});
}

std::string MemoryText(std::uint64_t bytes) {
  char text[32];
  // Units are decimal: 13,500,000,000 bytes give "13.5 GB", and 200,000 bytes are raised to "1
  // MB".
  const double mb = static_cast<double>(bytes) / 1e6;
  if (mb < 1000)
    std::snprintf(text, sizeof text, "%.0f MB", std::max(1.0, mb));
  else
    std::snprintf(text, sizeof text, "%.1f GB", mb / 1000);
  return text;
}

}  // namespace zenkora
