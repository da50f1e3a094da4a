#include "platform/StandardStreams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenkora {
namespace {

// Each case closes some of the test's own streams, so each runs in a child
// process; the child's exit code names the first check that failed.
TEST(StandardStreamsTest, ClosedOnesAreOpenedSoThatTheyFailAsUsedAndNoFileTakesTheirNumber) {
  const struct {
    const char* name;
    bool in, out, err;  // closed at start
  } cases[] = {
      {"all three", true, true, true},
      {"output only", false, true, false},
      {"input and error", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = [&] {
      // An open stream is left as it was: a pipe here.
      int pipeEnds[2];
      if (::pipe(pipeEnds) != 0) std::_Exit(9);
      for (const int fd : {0, 1, 2}) ::dup2(pipeEnds[fd == 0 ? 0 : 1], fd);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      const bool closed[] = {c.in, c.out, c.err};
      for (const int fd : {0, 1, 2})
        if (closed[fd]) ::close(fd);
      OpenClosedStandardStreams();
      if (::open("/dev/zero", O_RDONLY) <= STDERR_FILENO) std::_Exit(2);
      for (const int fd : {0, 1, 2}) {
        struct stat st;
        if (::fstat(fd, &st) != 0) std::_Exit(3);
        if (!closed[fd]) {
          if (!S_ISFIFO(st.st_mode)) std::_Exit(4);
          continue;
        }
        char byte = 'x';
        errno = 0;
        const ssize_t used = fd == 0 ? ::read(fd, &byte, 1) : ::write(fd, &byte, 1);
        if (used != -1 || errno != EBADF) std::_Exit(5);
      }
      std::_Exit(0);
    };
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace zenkora
