/*
 * Saves a long count's state and layer to disk and brings them back. Save streams header, layer
 * and checksum to the temporary file and renames it into place; Load parses the header alone, so
 * the caller learns LayerBytes and can provide the memory before LoadLayer opens the file again
 * and fills it. Save and LoadLayer cut the layer into the same kPiece steps, because the checksum
 * depends on the cuts. Failures leave as Exception, their text taken from errno where a system
 * call failed.
 */
#include "count/CountCheckpoint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "count/FrontierCount.h"
#include "search/Exception.h"
#include "search/NumberText.h"

namespace zenkora {
namespace {

constexpr const char* kMagic = "zenkora count checkpoint 1";
// Reads and writes go in pieces of this size, and a header is shorter.
constexpr std::size_t kPiece = 64u << 20;
// Bounds what ReadHeader collects from a file that never shows an "end" line.
constexpr std::size_t kLongestHeader = 1u << 20;

// A checksum of a layer, four words at a time in four lanes so that the
// multiplications overlap: a layer of gigabytes costs about a second. The
// same pieces must be added in the same order (the writer's and the
// reader's are).
class LayerSum {
 public:
  // Only the bytes past the last multiple of 32 go singly, into lane 0: 70 bytes make two rounds
  // of four words, then 6 single bytes. kPiece is a multiple of 32, so only a layer's last piece
  // has such a tail.
  void Add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32)
      for (int l = 0; l < 4; ++l) {
        std::uint64_t w;
        std::memcpy(&w, p + i + 8 * l, 8);
        Mix(l, w);
      }
    for (; i < bytes; ++i) Mix(0, p[i]);
    total_ += bytes;
  }
  // Folds the byte total and the lanes in a fixed order, without changing them.
  std::uint64_t Value() const {
    std::uint64_t h = total_;
    for (const std::uint64_t l : lanes_) h = (h ^ l) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  }

 private:
  // Multiplying by an odd number loses nothing modulo 2^64, so a change to a single word always
  // changes its lane.
  void Mix(int lane, std::uint64_t w) { lanes_[lane] = (lanes_[lane] ^ w) * 0xFF51AFD7ED558CCDull + 1; }

  std::uint64_t lanes_[4] = {1, 2, 3, 4};
  std::uint64_t total_ = 0;
};

std::string Reason() { return std::strerror(errno); }

// Writes all of data; false with errno set when the disk refuses.
bool WriteAll(int fd, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const char*>(data);
  while (bytes > 0) {
    // write may take less than it was offered, so the loop moves on by what was really taken.
    const ssize_t n = write(fd, p, std::min(bytes, kPiece));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads exactly bytes; false at the end of the file or an error.
bool ReadAll(int fd, void* data, std::size_t bytes) {
  auto* p = static_cast<char*>(data);
  while (bytes > 0) {
    const ssize_t n = read(fd, p, std::min(bytes, kPiece));
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file: here the data is shorter than asked for, hence a failure too.
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

// Owns one descriptor and closes it on every way out, exceptions included. A negative one, from a
// failed open, is held but never closed; copying is barred because two owners would close the same
// number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes it: false with errno set when the close reports a failed write.
  bool Close() {
    const int fd = fd_;
    // Forgotten before the close, even one that fails: the number may soon belong to another file,
    // which the destructor would then close.
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// The header's lines up to "end", read a byte at a time so that the layer
// that follows stays unread.
bool ReadHeader(int fd, std::vector<std::string>& lines) {
  std::string line;
  std::size_t total = 0;
  char c;
  for (;;) {
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // The limit counts newlines as well. A file that ends before "end" is refused, whatever lines
    // were gathered.
    if (n <= 0 || ++total > kLongestHeader) return false;
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    if (line == "end") return true;
    lines.push_back(line);
    line.clear();
  }
}

}  // namespace

CountCheckpoint::CountCheckpoint(std::string dir, int rows, int columns, std::optional<Modulus> modulus)
    : dir_(std::move(dir)), what_(SizeText(rows, columns)) {
  std::string name = "zenkora-" + std::to_string(rows) + "x" + std::to_string(columns);
  if (modulus) {
    name += "-mod-" + ModulusText(*modulus);
    what_ += " mod " + ModulusText(*modulus);
  }
  // With dir "ck" and a 19 x 19 count, the paths are ck/zenkora-19x19.checkpoint and
  // ck/.zenkora-19x19.checkpoint.part. Both lie in one folder because rename cannot cross file
  // systems. An empty dir gives names relative to the current folder.
  const std::string folder = dir_.empty() || dir_.back() == '/' ? dir_ : dir_ + "/";
  path_ = folder + name + ".checkpoint";
  temporary_ = folder + "." + name + ".checkpoint.part";
}

void CountCheckpoint::CheckWritable() const {
  // mkdir makes only the last folder of the path; a missing parent is an error.
  if (!dir_.empty() && mkdir(dir_.c_str(), 0777) != 0 && errno != EEXIST)
    throw Exception("cannot write the checkpoint %1: %2", path_, Reason());
  // Tries the temporary name, so an existing checkpoint stays untouched.
  const Descriptor fd(open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.Get() < 0) throw Exception("cannot write the checkpoint %1: %2", path_, Reason());
  unlink(temporary_.c_str());
}

std::string CountCheckpoint::Header(const CheckpointState& state) const {
  std::ostringstream out;
  out << kMagic << "\n";
  out << "count " << what_ << "\n";
  for (const Congruence& c : state.Found) out << "found " << ModulusText(c.M) << " " << c.Residue << "\n";
  out << "pass";
  for (const Modulus m : state.Pass) out << " " << ModulusText(m);
  out << "\n";
  // Load extracts these five numbers in this same order. One pass done, 40 cells, reading 0,
  // 4-byte words and 1000 layer bytes give "at 1 40 0 4 1000".
  out << "at " << state.PassesDone << " " << state.Cell << " " << state.Reading << " " << state.WordBytes << " "
      << state.LayerBytes << "\n";
  out << "end\n";
  return out.str();
}

bool CountCheckpoint::Load(CheckpointState& state) const {
  const Descriptor fd(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return false;
    throw Exception("cannot read the checkpoint %1: %2", path_, Reason());
  }
  std::vector<std::string> lines;
  auto broken = [&] { return Exception("%1 is not a count checkpoint.", path_); };
  // Four lines are the least: magic, count, pass and at, with no residue found yet.
  if (!ReadHeader(fd.Get(), lines) || lines.size() < 4 || lines[0] != kMagic) throw broken();
  // The text after "count " is quoted in the message; min keeps substr within a line shorter than
  // those 6 characters.
  if (lines[1] != "count " + what_)
    throw Exception("%1 is the checkpoint of another count (%2), not of %3.", path_,
                    lines[1].substr(std::min<std::size_t>(6, lines[1].size())), what_);
  CheckpointState read;
  std::size_t i = 2;
  for (; i < lines.size() && lines[i].rfind("found ", 0) == 0; ++i) {
    std::istringstream in(lines[i].substr(6));
    std::string m;
    Congruence c;
    if (!(in >> m >> c.Residue)) throw broken();
    const std::optional<Modulus> parsed = ParseModulus(m);
    if (!parsed) throw broken();
    c.M = *parsed;
    read.Found.push_back(c);
  }
  // Exactly the pass and at lines must remain: with two found lines there are 6 lines and i is 4.
  if (i + 2 != lines.size() || lines[i].rfind("pass", 0) != 0) throw broken();
  std::istringstream pass(lines[i].substr(4));
  for (std::string m; pass >> m;) {
    const std::optional<Modulus> parsed = ParseModulus(m);
    if (!parsed) throw broken();
    read.Pass.push_back(*parsed);
  }
  std::istringstream at(lines[i + 1]);
  std::string word;
  if (!(at >> word >> read.PassesDone >> read.Cell >> read.Reading >> read.WordBytes >> read.LayerBytes) ||
      word != "at")
    throw broken();
  // Assigned only once everything has parsed, so a throw leaves the caller's state as it was.
  state = read;
  return true;
}

// The header is read again only to bring the descriptor to the layer's first byte. A throw can
// leave `to` partly overwritten.
void CountCheckpoint::LoadLayer(const CheckpointState& state, void* to) const {
  const Descriptor fd(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  std::vector<std::string> lines;
  if (fd.Get() < 0 || !ReadHeader(fd.Get(), lines))
    throw Exception("cannot read the checkpoint %1: %2", path_, Reason());
  LayerSum sum;
  auto* p = static_cast<char*>(to);
  for (std::uint64_t done = 0; done < state.LayerBytes;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, state.LayerBytes - done));
    if (!ReadAll(fd.Get(), p + done, piece)) throw Exception("%1 is damaged: its layer is cut short.", path_);
    sum.Add(p + done, piece);
    done += piece;
  }
  // The trailer is 21 characters; asking for up to 39 lets a further line after it fail the
  // comparison too. The zero left at the end terminates the string.
  char trailer[40] = {};
  const ssize_t n = read(fd.Get(), trailer, sizeof trailer - 1);
  char expected[40];
  std::snprintf(expected, sizeof expected, "sum %016llx\n", static_cast<unsigned long long>(sum.Value()));
  if (n < 0 || std::string(trailer) != expected)
    throw Exception("%1 is damaged: its layer does not match its checksum.", path_);
}

void CountCheckpoint::Save(const CheckpointState& state, const void* layer) const {
  auto fail = [&]() -> Exception {
    // Taken before unlink, which may change errno.
    const std::string reason = Reason();
    unlink(temporary_.c_str());
    return Exception("cannot write the checkpoint %1: %2", path_, reason);
  };
  Descriptor fd(open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.Get() < 0) throw fail();
  const std::string header = Header(state);
  if (!WriteAll(fd.Get(), header.data(), header.size())) throw fail();
  LayerSum sum;
  const auto* p = static_cast<const char*>(layer);
  for (std::uint64_t done = 0; done < state.LayerBytes;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, state.LayerBytes - done));
    sum.Add(p + done, piece);
    if (!WriteAll(fd.Get(), p + done, piece)) throw fail();
    done += piece;
  }
  char trailer[40];
  const int length =
      std::snprintf(trailer, sizeof trailer, "sum %016llx\n", static_cast<unsigned long long>(sum.Value()));
  if (!WriteAll(fd.Get(), trailer, static_cast<std::size_t>(length))) throw fail();
  // On the disk before it replaces the last one, and the rename on the disk
  // before the count goes on.
  if (fsync(fd.Get()) != 0 || !fd.Close()) throw fail();
  if (rename(temporary_.c_str(), path_.c_str()) != 0) throw fail();
  // The rename is an entry in the folder, so the folder itself is flushed; "." stands for an empty
  // dir_.
  const Descriptor folder(open(dir_.empty() ? "." : dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) fsync(folder.Get());
}

void CountCheckpoint::Remove() const {
  // A count that never saved has no file to remove, which is no error.
  if (unlink(path_.c_str()) != 0 && errno != ENOENT)
    throw Exception("cannot remove the checkpoint %1: %2", path_, Reason());
}

}  // namespace zenkora
