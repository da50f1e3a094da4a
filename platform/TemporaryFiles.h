// The temporary files a process has made and not yet put in place or
// removed, kept where a signal handler can find them: a signal that ends
// the process removes them first, so that it leaves no half-written file
// beside a target or in the temporary folder.
#pragma once

#include <string>

namespace zenkora {

// A temporary file's path, in the table that RemoveTemporaryFiles walks for
// as long as this lives or until Forget. It never removes the file itself.
class TemporaryName {
 public:
  explicit TemporaryName(std::string path);
  ~TemporaryName() { Forget(); }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

  const std::string& Path() const { return path_; }
  // Leaves the table: the file was put in place or removed.
  void Forget() noexcept;

 private:
  std::string path_;
  int slot_ = -1;  // -1: not in the table (gone, or the table was full)
};

// Removes every file that a living TemporaryName names. Only
// async-signal-safe calls: for a signal handler.
void RemoveTemporaryFiles() noexcept;

// Makes every signal that ends the process by default, and that the
// process neither handles nor ignores yet (SIGQUIT, SIGUSR1, SIGALRM,
// SIGXCPU, the real-time signals, a crash's SIGSEGV or SIGABRT, ...),
// remove the temporary files and then end the process as it would have.
// Called at start, after the program's own handlers are in place.
void RemoveTemporaryFilesOnEndingSignals();

}  // namespace zenkora
