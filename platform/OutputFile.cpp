#include "platform/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/TemporaryFiles.h"
#include "search/Exception.h"

namespace zenkora {
namespace {

namespace fs = std::filesystem;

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

// The longest name that folder takes, in bytes.
long LongestName(const fs::path& folder) {
  const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return most > 0 ? most : NAME_MAX;
}

// The temporary file's name pattern in folder, for a target named name:
// ".NAME.XXXXXX", NAME shortened where the folder's limit on a name's
// length needs it, so that every name valid there can be written.
std::string TemporaryPattern(const fs::path& folder, const std::string& name) {
  const long most = LongestName(folder);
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

bool SameOutputFile(const std::string& a, const std::string& b) {
  const fs::path ra = Resolve(a), rb = Resolve(b);
  // Links in a loop reach no file, and fail when made.
  if (ra.empty() || rb.empty()) return false;
  struct stat sa, sb;
  if (::stat(ra.c_str(), &sa) == 0 && ::stat(rb.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ea, eb;
  const fs::path pa = fs::weakly_canonical(fs::absolute(ra, ea), ea);
  const fs::path pb = fs::weakly_canonical(fs::absolute(rb, eb), eb);
  if (ea || eb) return fs::absolute(ra).lexically_normal() == fs::absolute(rb).lexically_normal();
  return pa == pb;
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
  // The rename at the end would fail on it, after all the work.
  if (real.filename().string().size() > static_cast<std::size_t>(LongestName(folder)))
    throw Exception("cannot write %1: %2", target, std::strerror(ENAMETOOLONG));
  std::string pattern = TemporaryPattern(folder, real.filename().string());
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw Exception("cannot write " + target + ": " + std::strerror(errno));
  ::fchmod(fd, mode);
  temporary_ = pattern;
  resolved_ = real.string();
  name_.emplace(temporary_);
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
  name_.reset();
  temporary_.clear();
}

void OutputFile::Fail(const std::string& why) {
  Discard();
  throw Exception("cannot write " + target_ + ": " + why);
}

void OutputFile::Discard() noexcept {
  if (temporary_.empty()) return;
  name_.reset();
  // The device stays open until the destructor closes it: a writer still
  // holding it (a PDF being dropped) writes into the removed file, not into
  // a closed device.
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace zenkora
