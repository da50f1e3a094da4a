/*
 * Stops counts of a 9 x 24 grid part way, then checks that the checkpoint left on disk leads to
 * the same result or is refused with a reason. Options builds the settings for a run that stops or
 * finishes, Run carries out the exact count or, given a modulus, a single residue job, and File
 * names the checkpoint that run uses. The tests call Run with stopping options first, then again
 * with finishing ones in the same folder, so the second call meets the first one's file.
 */
#include "count/CountCheckpoint.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "count/FrontierCount.h"
#include "search/Exception.h"

namespace zenkora {
namespace {

namespace fs = std::filesystem;

class CountCheckpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zenkora-checkpoint-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A count of 9 x 24 in a pass a residue (five of them), stopped in its
  // third pass at row 10 after a checkpoint at every row's end; or its
  // residue modulo m, stopped at row 10.
  CountOptions Options(std::optional<Modulus> m, bool stop) {
    CountOptions o;
    o.CheckpointDir = dir.string();
    if (stop) o.CheckpointSeconds = 0;
    o.MemoryLimit = least;
    // Returning true stops the count. A job has a single pass, so it stops there at row 10; the
    // exact count goes on to its third pass, so that finished passes have to survive the restart
    // too. The lambda captures by value because it outlives this call.
    o.KeepAlive = [m, stop](const CountProgress& p) { return stop && (m || p.Pass == 3) && p.Row == 10; };
    return o;
  }
  // Runs the count or the job; the first progress of the run goes to first.
  std::string Run(std::optional<Modulus> m, const CountOptions& o, CountProgress* first = nullptr,
                  bool* resumed = nullptr) {
    CountOptions told = o;
    bool seen = false;
    // Wraps the caller's callback to note the first progress, then passes on its answer.
    // o.KeepAlive is called without a test, so it has to be set, as Options does.
    told.KeepAlive = [&](const CountProgress& p) {
      if (!seen && first) *first = p;
      seen = true;
      return o.KeepAlive(p);
    };
    if (m) {
      const ResidueCount r = CountPathsModulo(9, 24, *m, told);
      if (resumed) *resumed = r.Resumed;
      return r.Stopped ? "stopped" : std::to_string(r.Residue);
    }
    const ExactCount r = CountPathsExactly(9, 24, told);
    if (resumed) *resumed = r.Resumed;
    return r.Stopped ? "stopped" : r.Paths;
  }
  std::string File(std::optional<Modulus> m) const {
    // The names are zenkora-9x24.checkpoint for the count and, for example,
    // zenkora-9x24-mod-4294967291.checkpoint for a job, so the two can share a folder.
    return (dir / ("zenkora-9x24" + (m ? "-mod-" + ModulusText(*m) : std::string()) + ".checkpoint")).string();
  }
  std::string Failure(std::optional<Modulus> m) {
    try {
      // The options do not stop the run, so a checkpoint that is wrongly accepted ends in "no
      // error" and fails the caller's comparison.
      Run(m, Options(m, false));
    } catch (const Exception& e) {
      return e.what();
    }
    return "no error";
  }

  fs::path dir;
  // The least memory this count can run in, learned from a full count when the fixture is built.
  // Given as the limit, it forces one residue a pass, without which there would be no third pass
  // to stop in.
  const std::uint64_t least = CountPathsExactly(9, 24).LeastBytes;
};

TEST_F(CountCheckpointTest, AStoppedCountGoesOnFromItsLastCheckpointToTheSameCount) {
  dir /= "made";  // a folder that is not there yet is made
  for (const std::optional<Modulus> m : {std::optional<Modulus>(), std::optional<Modulus>(4294967291u)}) {
    SCOPED_TRACE(m ? "a job" : "a count");
    // Counted with no checkpoint present, this is the result that the resumed run has to reach.
    const std::string fresh = Run(m, Options(m, false));
    EXPECT_FALSE(fs::exists(File(m))) << "a finished count leaves no checkpoint";
    EXPECT_EQ(Run(m, Options(m, true)), "stopped");
    ASSERT_TRUE(fs::exists(File(m)));
    CountProgress first;
    bool resumed = false;
    EXPECT_EQ(Run(m, Options(m, false), &first, &resumed), fresh);
    EXPECT_TRUE(resumed);
    // It went on from the last row's end before the stop, in that pass.
    EXPECT_EQ(first.Pass, m ? 1 : 3);
    EXPECT_EQ(first.Row, 10);
    // Work done before the stop is reported as done at the start, so progress does not begin again
    // from nothing.
    EXPECT_GT(first.DoneAtStart, 0);
    EXPECT_FALSE(fs::exists(File(m)));
  }
}

TEST_F(CountCheckpointTest, ACheckpointThatIsNotThisCountsWholeOneIsRefused) {
  ASSERT_EQ(Run(std::nullopt, Options(std::nullopt, true)), "stopped");
  const std::string good = File(std::nullopt);
  const auto size = fs::file_size(good);
  const struct {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers; path and size come
    // in as arguments.
    void (*spoil)(const std::string& path, std::uintmax_t size);
    const char* message;
  } kCases[] = {
      {"a byte of the layer changed",
       [](const std::string& path, std::uintmax_t size) {
         std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
         // 100 bytes before the end lies within the layer, so the header still reads well and the
         // checksum has to find the change.
         f.seekp(static_cast<std::streamoff>(size - 100));
         f.put('\x55');
       },
       "is damaged: its layer does not match its checksum."},
      {"cut short",
       [](const std::string& path, std::uintmax_t size) { fs::resize_file(path, size / 2); },
       "is damaged: its layer is cut short."},
      {"another file", [](const std::string& path, std::uintmax_t) { std::ofstream(path) << "notes\n"; },
       "is not a count checkpoint."},
  };
  const std::string copy = (dir / "copy").string();
  fs::copy_file(good, copy);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the intact copy, so the damage of one does not carry over to the next.
    fs::copy_file(copy, good, fs::copy_options::overwrite_existing);
    c.spoil(good, size);
    EXPECT_NE(Failure(std::nullopt).find(good + " " + c.message), std::string::npos) << Failure(std::nullopt);
  }
  // The checkpoint of 9 x 24 under the name of a job's.
  const Modulus m = 4294967291u;
  // The file is whole and its checksum holds, so the refusal has to come from the count it
  // records, not from its name.
  fs::copy_file(copy, File(m));
  EXPECT_NE(Failure(m).find(File(m) + " is the checkpoint of another count (9 x 24), not of 9 x 24 mod 4294967291."),
            std::string::npos)
      << Failure(m);
}

TEST_F(CountCheckpointTest, AFolderThatTakesNoCheckpointFailsBeforeTheCount) {
  std::ofstream(dir / "file") << "not a folder";
  CountOptions o;
  // A folder cannot be made below a regular file, whatever rights the user has.
  o.CheckpointDir = (dir / "file" / "keep").string();
  bool counted = false;
  // The assignment gives true, so a count that did begin would be noted and stopped at its first
  // cell.
  o.KeepAlive = [&](const CountProgress&) { return counted = true; };
  try {
    CountPathsExactly(9, 24, o);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write the checkpoint " + o.CheckpointDir), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(counted);
}

}  // namespace
}  // namespace zenkora
