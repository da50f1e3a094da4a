/*
 * Checks which files are deleted when RemoveTemporaryFiles is called or a signal ends the process:
 * those named by a TemporaryName that is still alive and not forgotten. The signal tests run in
 * forked children that share the parent's folder, so the parent can look at the files after the
 * child has died.
 */
#include "platform/TemporaryFiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zenkora {
namespace {

namespace fs = std::filesystem;

class TemporaryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("temporaryfiles-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Made(const std::string& name) const {
    const fs::path path = dir_ / name;
    std::ofstream(path) << "partial";
    return path.string();
  }
  fs::path dir_;
};

TEST_F(TemporaryFilesTest, RemovesWhatLivingNamesNameAndNothingElse) {
  const std::string kept = Made("kept"), forgotten = Made("forgotten"), gone = Made("gone");
  TemporaryName a(Made("a")), b(Made("b")), f(forgotten);
  f.Forget();
  { TemporaryName old(gone); }
  RemoveTemporaryFiles();
  EXPECT_FALSE(fs::exists(a.Path()));
  EXPECT_FALSE(fs::exists(b.Path()));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::exists(forgotten));
  EXPECT_TRUE(fs::exists(gone));
}

// Each signal ends a child process of its own, which the test sees end by
// that very signal and with its temporary file gone.
TEST_F(TemporaryFilesTest, ASignalThatEndsTheProcessRemovesThemFirst) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares the folder
  for (const int sig : {SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, SIGTERM, SIGABRT, SIGRTMIN + 2}) {
    SCOPED_TRACE(sig);
    const std::string path = (dir_ / ("sig" + std::to_string(sig))).string();
    const auto end = [&] {
      // No core file from SIGQUIT, SIGXCPU or SIGABRT.
      const struct rlimit none = {0, 0};
      ::setrlimit(RLIMIT_CORE, &none);
      std::ofstream(path) << "partial";
      const TemporaryName name(path);
      RemoveTemporaryFilesOnEndingSignals();
      if (sig == SIGABRT)
        std::abort();
      else
        ::kill(::getpid(), sig);
      ::pause();
    };
    // Removing the file and then exiting would not pass: the process must still die of the signal
    // itself, so that its parent sees the true cause.
    EXPECT_EXIT(end(), ::testing::KilledBySignal(sig), "");
    EXPECT_FALSE(fs::exists(path));
  }
}

void ExitSeven(int) { std::_Exit(7); }

TEST_F(TemporaryFilesTest, ASignalWithAHandlerOfItsOwnOrIgnoredIsLeftAsItWas) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares the folder
  const std::string path = Made("kept");
  const auto end = [&] {
    const TemporaryName name(path);
    // Both dispositions are set before the call below, which has to find them and leave them
    // alone.
    std::signal(SIGUSR2, ExitSeven);
    std::signal(SIGUSR1, SIG_IGN);
    RemoveTemporaryFilesOnEndingSignals();
    ::kill(::getpid(), SIGUSR1);
    ::kill(::getpid(), SIGUSR2);
    ::pause();
  };
  // Exit code 7 proves both halves: SIGUSR1 with its default action would have killed the child
  // before SIGUSR2 reached ExitSeven.
  EXPECT_EXIT(end(), ::testing::ExitedWithCode(7), "");
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace zenkora
