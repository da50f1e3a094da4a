// A disk that fills up, without root or a mount: while one of these lives,
// a write that would make a file larger than the limit fails with EFBIG
// (SIGXFSZ, which would end the process, is ignored meanwhile).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace zenkora {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit old_;
  void (*handler_)(int);
};

}  // namespace zenkora
