// A file written beside its target and put in the target's place only when
// complete, so that a failed or interrupted write never destroys what was at
// the path. Made before any work, it also proves at once that the target's
// folder takes a new file.
#pragma once

#include <QFile>

#include <optional>
#include <string>

#include "platform/TemporaryFiles.h"

namespace zenkora {

// Why a write to device failed, once its error is set. Qt loses the
// system's reason when a write was cut short (a disk filling up mid-write
// gives "Unknown error"), so then the reason is found again by one more
// byte written at the end: only for a file about to be dropped.
std::string WriteErrorOf(QFileDevice& device);

// Whether writes to a and to b would reach one file, there or not yet:
// symlinks followed as OutputFile follows them (dangling ones too), the
// folders' links and dots resolved, and two names of one existing file (a
// hard link) seen as one.
bool SameOutputFile(const std::string& a, const std::string& b);

class OutputFile {
 public:
  // Creates an empty temporary file in the folder of target (of the file a
  // symlink at target names, there or not), named after it and short enough
  // for that folder. Throws Exception, naming target and the reason, when it
  // cannot: a missing or read-only folder, or a target that exists but is
  // not a regular file.
  explicit OutputFile(const std::string& target);
  // Removes the temporary file unless committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The path as given.
  const std::string& Target() const { return target_; }
  // Empty once the file is committed or given up.
  const std::string& TemporaryPath() const { return temporary_; }

  // The temporary file, open for writing. A failed write is remembered by
  // the device and reported by Check and Commit.
  QFile& Device() { return file_; }
  // Empties the temporary file, to write it again from the start.
  void Restart();
  // Throws Exception, naming the target and the reason, when a write so
  // far has failed (after writing out what is buffered). The file is then
  // given up: removed, while its device stays open until the destructor, so
  // that a writer still holding it never writes to a closed device.
  void Check();
  // Writes out and syncs the temporary file, then renames it over the
  // target. Throws Exception when any write failed or the rename fails; the
  // target is then as it was, and the temporary file removed; also when the
  // file was committed or given up before.
  void Commit();
  bool Committed() const { return committed_; }

 private:
  [[noreturn]] void Fail(const std::string& why);
  void Discard() noexcept;

  std::string target_;
  std::string resolved_;   // the file the rename replaces
  std::string temporary_;  // empty once removed
  QFile file_;
  std::optional<TemporaryName> name_;  // for RemoveTemporaryFiles
  bool committed_ = false;
};

}  // namespace zenkora
