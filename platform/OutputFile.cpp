#include "platform/OutputFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "search/Exception.h"

namespace zenkora {
namespace {

namespace fs = std::filesystem;

// The temporary files not yet committed, as plain C strings so that a signal
// handler may walk them.
constexpr int kSlots = 16;
std::atomic<const char*> gUncommitted[kSlots];

int Register(const char* path) {
  for (int i = 0; i < kSlots; ++i) {
    const char* none = nullptr;
    if (gUncommitted[i].compare_exchange_strong(none, path)) return i;
  }
  return -1;  // still removed by the destructor, only not by a forced exit
}

void Unregister(int& slot) {
  if (slot >= 0) gUncommitted[slot].store(nullptr);
  slot = -1;
}

// The file that a write to target reaches: a symlink is followed, so that
// the link stays and the file it names is replaced.
fs::path Resolve(const std::string& target) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::path(target), ec);
  return ec ? fs::path(target) : real;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string WriteErrorOf(QFileDevice& device) {
  const int fd = device.handle();
  if (fd >= 0 && ::lseek(fd, 0, SEEK_END) >= 0 && ::write(fd, "", 1) < 0)
    return std::strerror(errno);
  return device.errorString().toStdString();
}

OutputFile::OutputFile(const std::string& target) : target_(target) {
  const fs::path real = Resolve(target);
  struct stat st;
  mode_t mode = NewFileMode();
  if (::stat(real.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode))
      throw Exception("cannot write " + target + ": it exists and is not a regular file");
    mode = st.st_mode & 07777;
  }
  fs::path folder = real.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ("." + real.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw Exception("cannot write " + target + ": " + std::strerror(errno));
  ::fchmod(fd, mode);
  temporary_ = pattern;
  resolved_ = real.string();
  slot_ = Register(temporary_.c_str());
  if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    Fail(file_.errorString().toStdString());
  }
}

OutputFile::~OutputFile() {
  if (!committed_) Discard();
}

void OutputFile::Restart() {
  Check();
  if (!file_.seek(0) || !file_.resize(0)) Fail(file_.errorString().toStdString());
}

void OutputFile::Check() {
  if (temporary_.empty()) Fail("the file was already given up");
  if (!file_.flush() || file_.error() != QFileDevice::NoError) Fail(WriteErrorOf(file_));
}

void OutputFile::Commit() {
  Check();
  if (::fsync(file_.handle()) != 0) Fail(std::strerror(errno));
  file_.close();
  if (file_.error() != QFileDevice::NoError) Fail(file_.errorString().toStdString());
  if (std::rename(temporary_.c_str(), resolved_.c_str()) != 0) Fail(std::strerror(errno));
  committed_ = true;
  Unregister(slot_);
  temporary_.clear();
}

void OutputFile::RemoveUncommitted() noexcept {
  for (std::atomic<const char*>& slot : gUncommitted)
    if (const char* path = slot.load()) ::unlink(path);
}

void OutputFile::Fail(const std::string& why) {
  Discard();
  throw Exception("cannot write " + target_ + ": " + why);
}

void OutputFile::Discard() noexcept {
  if (temporary_.empty()) return;
  Unregister(slot_);
  file_.close();
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace zenkora
