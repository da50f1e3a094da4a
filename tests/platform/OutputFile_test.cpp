/*
 * Exercises the life of an output file on a real folder: opening makes a temporary file beside the
 * target, writes go there, and Commit puts it in the target's place. Without a commit the target
 * must stay as it was and the temporary file must go. The cases then vary the target: links,
 * loops, names at the length limit, paths that cannot be written and a write that fails. Most of
 * them end by listing the folder, so that a stray file fails the test as surely as wrong contents.
 */
#include "platform/OutputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "search/Exception.h"
#include "tests/platform/FileSizeLimit.h"

namespace zenkora {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, removed with all it holds afterwards.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("outputfile-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
  }
  // The names in the folder, so a test sees any file left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    // A directory iterator promises no order; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(OutputFileTest, ReplacesTheTargetOnlyWhenCommitted) {
  const std::string path = PathOf("out.txt");
  Write(path, "earlier");
  ::chmod(path.c_str(), 0640);
  OutputFile file(path);
  // A rename replaces a file in one step only within one file system, hence the same folder.
  EXPECT_EQ(fs::path(file.TemporaryPath()).parent_path(), dir_);
  file.Device().write("later");
  file.Check();
  // Neither writing nor Check() may touch the target; only the commit does.
  EXPECT_EQ(Read(path), "earlier");
  file.Commit();
  EXPECT_TRUE(file.Committed());
  EXPECT_EQ(Read(path), "later");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its mode";
}

TEST_F(OutputFileTest, GivenUpItRemovesOnlyItsTemporaryFile) {
  const std::string path = PathOf("out.txt");
  Write(path, "earlier");
  std::string temporary;
  {
    // The inner block ends the file's life without a commit, which is what giving up means here.
    OutputFile file(path);
    temporary = file.TemporaryPath();
    file.Device().write("half a job");
    EXPECT_TRUE(fs::exists(temporary));
  }
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(Read(path), "earlier");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(OutputFileTest, ATargetThatCannotBeWrittenFailsAtOnceWithTheReason) {
  fs::create_directory(dir_ / "folder");
  // A name longer than the folder takes would fail only at the rename.
  const std::string tooLong(::pathconf(dir_.c_str(), _PC_NAME_MAX) + 1, 'n');
  // The link's own name is short and only the name it points to is too long, so the check has to
  // follow the link to find the fault.
  fs::create_symlink(tooLong, dir_ / "link");
  const struct {
    std::string path, reason;
  } cases[] = {
      {PathOf("missing/out.txt"), "No such file or directory"},
      {PathOf("folder"), "not a regular file"},
      {"/dev/null", "not a regular file"},
      {PathOf(tooLong), "File name too long"},
      {PathOf("link"), "File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      OutputFile file(c.path);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      const std::string what = e.what();
      // The message names the path as the caller gave it, also for the link, whose target is what
      // fails.
      EXPECT_NE(what.find(c.path), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
  }
  // The device must still be a device, not a regular file renamed over it.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "link"}));
}

TEST_F(OutputFileTest, ASymlinkStaysAndTheFileItNamesIsReplaced) {
  const std::string real = PathOf("real.txt"), link = PathOf("link.txt");
  Write(real, "earlier");
  fs::create_symlink(real, link);
  OutputFile file(link);
  file.Device().write("later");
  file.Commit();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(real), "later");
}

TEST_F(OutputFileTest, ASymlinkToAFileNotThereYetStaysAndThatFileIsCreated) {
  fs::create_directory(dir_ / "sub");
  // A relative link counts from the folder that holds it, not from the working directory: this one
  // means sub/made.png under the test's folder.
  fs::create_symlink("sub/made.png", dir_ / "relative.png");
  fs::create_symlink(PathOf("abs.png"), dir_ / "absolute.png");
  fs::create_symlink("sub/second.png", dir_ / "inner.png");
  fs::create_symlink("inner.png", dir_ / "chain.png");  // a link to a dangling link
  const struct {
    std::string link, created;
  } cases[] = {
      {"relative.png", "sub/made.png"},
      {"absolute.png", "abs.png"},
      {"chain.png", "sub/second.png"},
  };
  // For chain.png the path runs over inner.png to sub/second.png. Only that last file is created,
  // and both links stay links.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    OutputFile file(PathOf(c.link));
    file.Device().write("made");
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(dir_ / c.link));
    EXPECT_EQ(Read(PathOf(c.created)), "made");
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "inner.png"));
}

// Two outputs are one file however they reach it; the runner refuses them.
TEST_F(OutputFileTest, TellsWhenTwoPathsReachOneFileThereOrNot) {
  Write(PathOf("there.png"), "png");
  fs::create_directory(dir_ / "sub");
  fs::create_directory_symlink("sub", dir_ / "alias");
  fs::create_symlink("a.pdf", dir_ / "dangling.png");
  fs::create_symlink("sub/b.pdf", dir_ / "into.png");
  fs::create_symlink("there.png", dir_ / "to-there.pdf");
  // Neither name of a hard link leads to the other, so comparing resolved paths would not find
  // them equal; the files themselves have to be compared.
  fs::create_hard_link(PathOf("there.png"), PathOf("hard.pdf"));
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {"dangling.png", "a.pdf", true},         // the file a link names, not there yet
      {"into.png", "alias/b.pdf", true},       // through a folder's link
      {"into.png", "sub/../sub/./b.pdf", true},
      {"to-there.pdf", "there.png", true},
      {"hard.pdf", "there.png", true},         // one file, two names
      {"dangling.png", "b.pdf", false},
      {"there.png", "sub/there.png", false},
      {"a.pdf", "A.pdf", false},
      {"loop1", "loop2", false},               // reach no file: refused when made
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " and " + c.b);
    // Asked in both orders, as the answer must not depend on which path comes first.
    EXPECT_EQ(SameOutputFile(PathOf(c.a), PathOf(c.b)), c.same);
    EXPECT_EQ(SameOutputFile(PathOf(c.b), PathOf(c.a)), c.same);
  }
  // A relative path and an absolute one.
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process, so it is put back below. The check in
  // between is an EXPECT, which goes on after a failure and lets that happen.
  fs::current_path(dir_);
  EXPECT_TRUE(SameOutputFile("dangling.png", PathOf("a.pdf")));
  fs::current_path(before);
}

TEST_F(OutputFileTest, SymlinksInALoopAreRefusedWithTheReason) {
  fs::create_symlink("b.png", dir_ / "a.png");
  fs::create_symlink("a.png", dir_ / "b.png");
  try {
    // The constructor has to throw here; following the links without a bound would never end.
    OutputFile file(PathOf("a.png"));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Too many levels of symbolic links"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "a.png"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.png", "b.png"}));
}

// A name may be as long as the folder allows; the temporary name beside it
// is shortened to fit, never cut inside a character.
TEST_F(OutputFileTest, TakesTheLongestNamesTheFolderAllows) {
  const long most = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 when it has no limit to tell, which the casts to size_t would turn into a
  // huge length.
  ASSERT_GT(most, 8);
  const std::string kana = "\xe3\x81\x82";  // one 3-byte character
  std::string wide;
  while (wide.size() + kana.size() <= static_cast<std::size_t>(most) - 4) wide += kana;
  // With a limit of 255 the names are 254, 255 and 253 bytes long: 83 characters of 3 bytes plus
  // ".png".
  for (const std::string& name :
       {std::string(most - 1, 'a'), std::string(most, 'b'), wide + ".png"}) {
    SCOPED_TRACE(name.size());
    OutputFile file(PathOf(name));
    const std::string temporary = fs::path(file.TemporaryPath()).filename().string();
    EXPECT_LE(temporary.size(), static_cast<std::size_t>(most));
    EXPECT_EQ(temporary.front(), '.');
    file.Device().write("long");
    file.Commit();
    EXPECT_EQ(Read(PathOf(name)), "long");
  }
  // The 3-byte characters of the temporary name are whole ones.
  OutputFile file(PathOf(wide + ".png"));
  const std::string temporary = fs::path(file.TemporaryPath()).filename().string();
  // Takes off the leading dot and the last 7 bytes. Under a limit of 255 at most 247 bytes are
  // left, so whole 3-byte characters fill no more than 246.
  const std::string stem = temporary.substr(1, temporary.size() - 8);
  EXPECT_EQ(stem.size() % kana.size(), 0u) << stem.size();
  // The stem must also be the beginning of the target's name, not just of a fitting length.
  EXPECT_EQ(wide.compare(0, stem.size(), stem), 0);
}

TEST_F(OutputFileTest, AFailedWriteIsReportedAndLeavesTheTargetAsItWas) {
  const std::string path = PathOf("out.txt");
  Write(path, "earlier");
  std::string what;
  {
    // Declared before the file, so it is destroyed after it: the temporary file is also cleaned up
    // while the limit holds.
    const FileSizeLimit full(4096);
    OutputFile file(path);
    const std::string block(1000, 'x');
    // 100 blocks of 1000 bytes go far past the 4096 allowed. The results of write are ignored on
    // purpose of the test: Commit alone has to report the failure.
    for (int i = 0; i < 100; ++i) file.Device().write(block.data(), block.size());
    try {
      file.Commit();
    } catch (const Exception& e) {
      what = e.what();
    }
  }
  // If Commit threw nothing, the text is still empty and this check fails.
  EXPECT_NE(what.find(path), std::string::npos) << what;
  EXPECT_NE(what.find("too large"), std::string::npos) << what;
  EXPECT_EQ(Read(path), "earlier");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(OutputFileTest, RemoveTemporaryFilesClearsEveryUncommittedOneButNoTarget) {
  Write(PathOf("a.txt"), "earlier");
  // Three states at once: a has an earlier target, b has none, and c is committed without a byte
  // written, which still creates c.txt.
  OutputFile a(PathOf("a.txt")), b(PathOf("b.txt")), c(PathOf("c.txt"));
  c.Commit();
  // Runs while a and b are still alive, so their destructors later find the temporary files
  // already gone.
  RemoveTemporaryFiles();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "c.txt"}));
  EXPECT_EQ(Read(PathOf("a.txt")), "earlier");
}

}  // namespace
}  // namespace zenkora
