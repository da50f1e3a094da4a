// Memory that runs out, for real: while one of these lives, the process may
// take only so much more address space (RLIMIT_AS) than it holds now. For a
// child process of a death test, so that the limit ends with it.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace zenkora {

class AddressSpaceLimit {
 public:
  // The address space the process holds now, in bytes.
  static std::int64_t InUse() {
    std::int64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * ::sysconf(_SC_PAGESIZE);
  }

  explicit AddressSpaceLimit(std::int64_t more) {
    ::getrlimit(RLIMIT_AS, &old_);
    struct rlimit limit = old_;
    limit.rlim_cur = static_cast<rlim_t>(InUse() + more);
    ::setrlimit(RLIMIT_AS, &limit);
  }
  ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &old_); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  struct rlimit old_;
};

}  // namespace zenkora
