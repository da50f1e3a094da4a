#include "platform/OutputFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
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

// The file that a write to target reaches: a symlink is followed, also one
// that names a file not there yet, so that the link stays and the file it
// names is written. Empty when the links go round in a loop.
fs::path Resolve(const std::string& target) {
  fs::path path(target);
  // The kernel's own limit on links followed in one lookup.
  for (int hops = 0; hops <= 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) return path;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return {};
}

// name cut to at most size bytes, never in the middle of a UTF-8 character.
std::string Shortened(const std::string& name, std::size_t size) {
  if (name.size() <= size) return name;
  // A cut before a continuation byte would split a character: cut before
  // the character's first byte instead.
  while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) --size;
  return name.substr(0, size);
}

// The temporary file's name pattern in folder, for a target named name:
// ".NAME.XXXXXX", NAME shortened where the folder's limit on a name's
// length needs it, so that every name valid there can be written.
std::string TemporaryPattern(const fs::path& folder, const std::string& name) {
  long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (most <= 0) most = NAME_MAX;
  const long room = std::max(most - static_cast<long>(std::strlen("..XXXXXX")), 1L);
  std::string file = ".";
  file += Shortened(name, static_cast<std::size_t>(room));
  file += ".XXXXXX";
  return (folder / file).string();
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
  if (real.empty()) throw Exception("cannot write %1: %2", target, std::strerror(ELOOP));
  struct stat st;
  mode_t mode = NewFileMode();
  if (::stat(real.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode))
      throw Exception("cannot write " + target + ": it exists and is not a regular file");
    mode = st.st_mode & 07777;
  }
  fs::path folder = real.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = TemporaryPattern(folder, real.filename().string());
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
  // The device stays open until the destructor closes it: a writer still
  // holding it (a PDF being dropped) writes into the removed file, not into
  // a closed device.
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace zenkora
