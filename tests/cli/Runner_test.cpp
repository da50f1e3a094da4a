/*
 * Runs the command line's RunCli in-process and checks its exit status, standard output and
 * standard error. Most tests fill a CliOptions through Grid, pass it to RunCapture, which gives
 * RunCli two in-memory streams and a stop flag, and compare the text with known counts or with
 * another mode's run. Tests of failing output call RunCli directly with streams that cannot be
 * written. RunnerFileTest adds a folder for tests that look at the files a run leaves.
 */
#include "cli/Runner.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "cli/ResidueLines.h"
#include "count/Residues.h"
#include "platform/CupsLibrary.h"
#include "tests/platform/FileSizeLimit.h"

namespace zenkora {
namespace {

// The status is RunCli's return value: 0 for a finished run, 1 for an error, 130 for a stopped
// one.
struct Captured {
  int status;
  std::string out, err;
};

Captured RunCapture(const CliOptions& o, bool stop = false, bool showProgress = false) {
  char* outBuf = nullptr;
  char* errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  std::FILE* out = open_memstream(&outBuf, &outLen);
  std::FILE* err = open_memstream(&errBuf, &errLen);
  // The flag is set before the run begins, so a stopped run does not depend on timing.
  std::atomic<bool> flag{stop};
  const int status = RunCli(o, out, err, flag, showProgress);
  // The buffers and lengths of open_memstream hold the whole text only after a flush or a close,
  // so both streams are closed before the strings are made. The buffers then belong to the caller,
  // who frees them.
  std::fclose(out);
  std::fclose(err);
  Captured c{status, std::string(outBuf, outLen), std::string(errBuf, errLen)};
  std::free(outBuf);
  std::free(errBuf);
  return c;
}

// Printing needs the application object, as the runner's main makes it.
void EnsureApplication() {
  // QCoreApplication keeps references to argc and argv, so these are static and outlive it. The
  // object itself is never deleted, because a process may have just one and later tests use it
  // again.
  static int argc = 1;
  static char name[] = "cli_test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

CliOptions Grid(int rows, int columns, const std::string& mode) {
  CliOptions o;
  o.Rows = rows;
  o.Columns = columns;
  o.Mode = mode;
  return o;
}

TEST(RunnerTest, ListsEachSolutionThenTheCountAndTheWork) {
  CliOptions o = Grid(3, 4, "counter");
  o.List = o.Stats = true;
  // A 3 x 4 grid has 12 cells, so a path is 11 moves, one letter a move.
  EXPECT_EQ(RunCapture(o).out,
            "RRRDLLLDRRR\nRDLDRRUURDD\nDDRRULURRDD\nDDRUURRDLDR\nsolutions: 4\nreplays: 877\n");
  o.Mode = "recursive";
  EXPECT_EQ(RunCapture(o).out,
            "RRRDLLLDRRR\nRDLDRRUURDD\nDDRRULURRDD\nDDRUURRDLDR\nsolutions: 4\nlevels: 307\n");
  // Without the dead-end test the search enters one level more, 308 against 307, and finds the
  // same four paths.
  o.DeadEndTest = false;
  o.List = false;
  EXPECT_EQ(RunCapture(o).out, "solutions: 4\nlevels: 308\n");
}

TEST(RunnerTest, ALimitEndsTheRunAfterItsPathsAsACompleteOne) {
  CliOptions o = Grid(5, 5, "recursive");
  o.List = true;
  const Captured all = RunCapture(o);
  // 5 x 5 has 104 paths, so the limits fall below the total, exactly on it and far above it.
  for (const std::int64_t limit : {std::int64_t{1}, std::int64_t{3}, std::int64_t{104},
                                   INT64_MAX}) {
    SCOPED_TRACE(limit);
    o.Limit = limit;
    const Captured c = RunCapture(o);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err, "");
    // The first paths of the whole listing, up to the limit.
    const std::int64_t shown = std::min<std::int64_t>(limit, 104);
    std::size_t at = 0;
    // After each turn, at stands just past one more newline. A path here is 24 letters and a
    // newline, so a limit of 3 ends with at = 75.
    for (std::int64_t i = 0; i < shown; ++i) at = all.out.find('\n', at) + 1;
    EXPECT_EQ(c.out, all.out.substr(0, at) + "solutions: " + std::to_string(shown) + "\n");
  }
}

TEST(RunnerTest, AStoppedRunStillSummarisesAndSaysSo) {
  CliOptions o = Grid(5, 5, "recursive");
  const Captured c = RunCapture(o, /*stop=*/true);
  EXPECT_EQ(c.status, 130);
  // rfind from position 0 can match only at the very start, so this asks whether the output begins
  // with the text.
  EXPECT_EQ(c.out.rfind("solutions: ", 0), 0u) << c.out;
  EXPECT_NE(c.out, "solutions: 104\n");
  EXPECT_NE(c.err.find("stopped"), std::string::npos);
}

TEST(RunnerTest, CountsWhatTheRecursiveSearchLists) {
  // Every grid up to 5 x 6 and the thin ones up to 12 long, both ways round.
  std::vector<std::pair<int, int>> grids;
  // Columns start at r, so a pair of sides comes up once here; the loop below turns it round.
  for (int r = 1; r <= 5; ++r)
    for (int c = r; c <= 6; ++c) grids.push_back({r, c});
  for (int r = 1; r <= 3; ++r)
    for (int c = 7; c <= 12; ++c) grids.push_back({r, c});
  for (const auto& [r, c] : grids) {
    for (const auto& [rows, columns] : {std::pair{r, c}, std::pair{c, r}}) {
      SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
      const Captured listed = RunCapture(Grid(rows, columns, "recursive"));
      const Captured counted = RunCapture(Grid(rows, columns, "count"));
      ASSERT_EQ(listed.out.rfind("solutions: ", 0), 0u);
      EXPECT_EQ(counted.status, 0);
      // "solutions: " is 11 characters, so substr(11) leaves the number and its newline. The
      // counter's output has a line on its check after the count, so only its first line is
      // compared.
      EXPECT_EQ(counted.out.substr(0, counted.out.find('\n') + 1), "count: " + listed.out.substr(11));
    }
  }
  // The moduli are 2^32 and three numbers just below it, so their product is a little under 2^128.
  // That leaves 55 whole bits past 2^72, not 56.
  CliOptions o = Grid(12, 12, "count");
  o.Stats = true;
  const Captured big = RunCapture(o);
  // How the count was checked comes second: 4 moduli of 32 bits for a
  // count below 2^72.
  EXPECT_EQ(big.out,
            "count: 29725924602729604016\n"
            "checked: 4 moduli; the 55 bits of them past the bound 2^72 leave the count unchanged\n"
            "states: 40602\npasses: 1\n");
  // Past what the window's counts hold: every digit.
  const Captured longer = RunCapture(Grid(7, 101, "count"));
  EXPECT_EQ(longer.out.substr(0, longer.out.find('\n') + 1),
            "count: 190481448934554142901796166966775158590151642178967177183518734802582680163473365300935038"
            "95941\n");
}

TEST(RunnerTest, ASplitCountPrintsOneResidueLineAJobAndTheModuliItNeeds) {
  // 12 x 12: 29725924602729604016, below 2^72; four moduli of 32 bits
  // pass that by 32 bits.
  CliOptions moduli = Grid(12, 12, "moduli");
  // Three moduli, with a product under 2^96, would pass 2^72 by less than 24 bits, hence the
  // fourth. Standard output carries the bare moduli, one a line, so a script can hand them out as
  // jobs.
  Captured c = RunCapture(moduli);
  EXPECT_EQ(c.out, "4294967296\n4294967291\n4294967279\n4294967231\n");
  // The plan goes to standard error: the bound, a job, the count here.
  EXPECT_NE(c.err.find("zenkora-cli: 12 x 12: the count is below 2^72; 4 moduli fix it"), std::string::npos) << c.err;
  EXPECT_NE(c.err.find("zenkora-cli: a job: one pass over layers of up to 40,602 frontier states"), std::string::npos)
      << c.err;
  EXPECT_NE(c.err.find("zenkora-cli: --count here: 1 pass of up to 4 residues"), std::string::npos) << c.err;
  // The count of 17 x 17 is above 2^134. Five moduli stay under 2^160 and would leave less than 26
  // bits for the check, so six are printed.
  moduli.Rows = moduli.Columns = 17;
  const std::string seventeen = RunCapture(moduli).out;
  EXPECT_EQ(std::count(seventeen.begin(), seventeen.end(), '\n'), 6);

  CliOptions job = Grid(12, 12, "count");
  // A modulus of 0 means 2^64, so the value alone cannot tell that none was given; this flag does.
  job.ModulusGiven = true;
  job.Modulus = 1000003;
  c = RunCapture(job);
  EXPECT_EQ(c.status, 0);
  // 29725924602729604016 mod 1000003 = 328347
  EXPECT_EQ(c.out, "residue: 12 x 12 mod 1000003 = 328347\n");
  // The parser takes a line without its newline, so the last character is dropped.
  const auto line = ParseResidueLine(c.out.substr(0, c.out.size() - 1));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Value.Residue, 328347u);
}

TEST(RunnerTest, CombiningTheJobsLinesGivesTheCountOrSaysWhatIsMissing) {
  // 6 x 50 needs six moduli of 32 bits.
  const std::string dir = std::filesystem::temp_directory_path().string() + "/zenkora_combine";
  std::filesystem::create_directories(dir);
  CliOptions job = Grid(6, 50, "count");
  job.ModulusGiven = true;
  job.Stats = true;  // a job's other lines are passed over
  for (int i = 0; i < 6; ++i) {
    job.Modulus = ModulusAt(i);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the combining run reads it.
    std::ofstream(dir + "/" + std::to_string(i)) << RunCapture(job).out;
  }
  CliOptions combine;
  combine.Mode = "combine";
  for (int i = 0; i < 6; ++i) combine.Files.push_back(dir + "/" + std::to_string(i));
  Captured c = RunCapture(combine);
  EXPECT_EQ(c.status, 0) << c.err;
  // The count names its grid, and says how it was checked as --count does.
  const Captured counted = RunCapture(Grid(6, 50, "count"));
  // Combining names the grid in its first line, since the files are its only source for it. From
  // the second line on, the output has to match a direct count's.
  EXPECT_EQ(c.out, "count: 6 x 50 = 8566727238877346466144879622270320998\n" +
                       counted.out.substr(counted.out.find('\n') + 1));

  // One residue of 32 bits falls far short of 2^178, which six moduli near 2^32 pass and five do
  // not. The error lists the five moduli still to be run, and standard output stays empty.
  combine.Files = {dir + "/1"};
  c = RunCapture(combine);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.out, "");
  EXPECT_NE(c.err.find("cannot fix the count of 6 x 50 yet: their moduli's product, 4,294,967,291, is below "
                       "2^178"),
            std::string::npos)
      << c.err;
  EXPECT_NE(c.err.find("these have no residue: 4294967296, 4294967279, 4294967231, 4294967197 and 4294967189."),
            std::string::npos)
      << c.err;

  std::ofstream(dir + "/bad") << "residue: 6 x 50 mod 7 = 9 (count from 0 to 5)\n";
  combine.Files = {dir + "/0", dir + "/bad"};
  c = RunCapture(combine);
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.err.find("/bad, line 1: not a residue line"), std::string::npos) << c.err;
  combine.Files = {dir + "/missing"};
  EXPECT_NE(RunCapture(combine).err.find("cannot read " + dir + "/missing: No such file or directory"),
            std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(RunnerTest, ACountsProgressLineShowsThePassTheRowAndTheShareDone) {
  // 12 x 200 takes well over the quarter second before a line is drawn.
  const Captured c = RunCapture(Grid(12, 200, "count"), false, true);
  EXPECT_EQ(c.status, 0);
  // The carriage return goes back to the start of the line and ESC [ K erases it, so each progress
  // line replaces the one before.
  EXPECT_NE(c.err.find("\r\033[Kpass 1 of 1, row "), std::string::npos) << c.err;
  EXPECT_NE(c.err.find(" of 200, "), std::string::npos) << c.err;
  // The erasing sequence is four characters: the return, ESC, the bracket and K.
  EXPECT_EQ(c.err.substr(c.err.size() - 4), "\r\033[K") << "the line is cleared at the end";
}

TEST(RunnerTest, AStoppedCountPrintsNoCount) {
  // A stopped search can report the paths it found so far, but a partly done count says nothing
  // about the total. Both modes therefore leave standard output empty and explain themselves on
  // standard error.
  for (const char* mode : {"count", "moduli"}) {
    const Captured c = RunCapture(Grid(14, 14, mode), /*stop=*/true);
    EXPECT_EQ(c.status, 130);
    EXPECT_EQ(c.out, "");
    EXPECT_NE(c.err.find("nothing is printed"), std::string::npos) << c.err;
  }
}

TEST(RunnerTest, TheFastSearchListsAndDrawsWhatTheRecursiveSearchDoes) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  const int grids[][2] = {{4, 5}, {5, 4}, {5, 6}, {2, 9}};
  for (const auto& g : grids) {
    SCOPED_TRACE(std::to_string(g[0]) + " x " + std::to_string(g[1]));
    CliOptions recursive = Grid(g[0], g[1], "recursive");
    CliOptions fast = Grid(g[0], g[1], "fast");
    recursive.List = fast.List = true;
    recursive.SheetPath = dir + "/zenkora_recursive.png";
    fast.SheetPath = dir + "/zenkora_fast.png";
    // Both runs list and draw the same grid, so equal text shows that the order of the paths
    // agrees as well as their number.
    const Captured a = RunCapture(recursive), b = RunCapture(fast);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(a.out, b.out);
    const QImage ia(QString::fromStdString(recursive.SheetPath));
    const QImage ib(QString::fromStdString(fast.SheetPath));
    // Two images that failed to load would compare equal, so this has to hold before the
    // comparison means anything.
    ASSERT_FALSE(ia.isNull());
    EXPECT_TRUE(ia == ib) << "the sheets differ";
    // Two blank sheets would be equal too; a blue pixel shows that something was drawn.
    EXPECT_EQ(ia.pixel(30, 30), qRgb(0, 0, 255)) << "the first tile is missing";
    std::filesystem::remove(recursive.SheetPath);
    std::filesystem::remove(fast.SheetPath);
  }
  CliOptions o = Grid(3, 3, "fast");
  o.Stats = true;
  const Captured c = RunCapture(o);
  // The number of nodes is left open, so a change in the search's pruning does not break this
  // test.
  EXPECT_EQ(c.out.rfind("solutions: 2\nnodes: ", 0), 0u) << c.out;
}

TEST(RunnerTest, SamplesRepeatWithTheSeedTheyPrint) {
  CliOptions o = Grid(5, 6, "sample");
  o.Samples = 40;
  o.List = true;
  const Captured fresh = RunCapture(o);
  ASSERT_EQ(fresh.status, 0);
  // The seed comes first, so that a listing cut short keeps it.
  ASSERT_EQ(fresh.out.rfind("seed: ", 0), 0u) << fresh.out;
  const std::size_t paths = fresh.out.find('\n') + 1;
  // "seed: " is 6 characters and the newline sits at paths - 1, which leaves paths - 7 digits. For
  // "seed: 42" and its newline, paths is 9 and the length 2.
  o.Seed = std::stoull(fresh.out.substr(6, paths - 7));
  o.SeedGiven = true;
  const Captured again = RunCapture(o);
  // The same paths; the seed, given, is not printed again.
  EXPECT_EQ(again.out, fresh.out.substr(paths));
  // 5 x 6 has 378 paths; the summary gives that full count beside the number of samples.
  const std::string summary = "samples: 40\ncount: 378\n";
  EXPECT_EQ(again.out.substr(again.out.size() - summary.size()), summary);
  // 40 paths and the two summary lines.
  EXPECT_EQ(std::count(again.out.begin(), again.out.end(), '\n'), 42);
}

TEST(RunnerTest, WritesTheShownSheetAsPng) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "zenkora_runner_test.png").string();
  CliOptions o = Grid(3, 3, "counter");
  o.SheetPath = path;
  ASSERT_EQ(RunCapture(o).status, 0);
  QImage png(QString::fromStdString(path));
  // The image is in memory by now, so the file goes before the checks and a failed one leaves
  // nothing behind.
  std::filesystem::remove(path);
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.width(), 900);
  EXPECT_EQ(png.height(), 140);
  const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
  EXPECT_EQ(png.pixel(40, 30), blue);   // first tile, top edge
  EXPECT_EQ(png.pixel(110, 60), blue);  // second tile, left edge
  EXPECT_EQ(png.pixel(10, 10), white);
  EXPECT_EQ(png.pixel(40, 40), white);  // inside the first tile's loop
  // 3 x 3 has two paths, so the sheet is white to the right of the second tile.
  EXPECT_EQ(png.pixel(500, 100), white);
}

// Reads a file's bytes unchanged. A file that cannot be opened gives an empty string, which then
// fails the comparison in the calling test.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives a test a folder of its own, named after the process and the test. Test processes running
// side by side do not meet in it, and FilesLeft counts nothing but what this test's run left
// behind.
class RunnerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("runner-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::size_t FilesLeft() const {
    return std::distance(std::filesystem::directory_iterator(dir),
                         std::filesystem::directory_iterator());
  }
  std::filesystem::path dir;
};

TEST_F(RunnerFileTest, AnUnwritableOutputFailsBeforeTheSearch) {
  for (const bool sheet : {true, false}) {
    CliOptions o = Grid(2, 2, "counter");
    // The parent folder does not exist, so the file cannot be created. Empty standard output shows
    // that the path was tried before the search, not after a long run.
    const std::string path = (dir / "missing" / "out").string();
    (sheet ? o.SheetPath : o.PdfPath) = path;
    const Captured c = RunCapture(o);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out, "") << "the search ran";
    EXPECT_NE(c.err.find(path + ": No such file or directory"), std::string::npos) << c.err;
  }
}

TEST_F(RunnerFileTest, AStoppedRunStillWritesAWholeSheetAndPdf) {
  EnsureApplication();
  CliOptions o = Grid(5, 5, "counter");
  o.SheetPath = (dir / "sheet.png").string();
  o.PdfPath = (dir / "job.pdf").string();
  o.PdfDpi = 100;
  EXPECT_EQ(RunCapture(o, /*stop=*/true).status, 130);
  EXPECT_FALSE(QImage(QString::fromStdString(o.SheetPath)).isNull());
  const std::string pdf = Read(o.PdfPath);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // The end marker has to be in the last 8 bytes. For a shorter file the position wraps round to a
  // huge number, find gives npos, and the check fails as it should.
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos) << "the PDF is not ended";
  // The sheet and the PDF alone: no temporary file remains after a stopped run.
  EXPECT_EQ(FilesLeft(), 2u);
}

// A full disk while the job is written: the count so far is still told, the
// failure is an error with its reason, and what was at the path stays.
TEST_F(RunnerFileTest, APdfThatCannotBeWrittenIsAnErrorAndLeavesTheEarlierFile) {
  EnsureApplication();
  CliOptions o = Grid(5, 5, "recursive");
  o.PdfPath = (dir / "job.pdf").string();
  o.SheetPath = (dir / "sheet.png").string();
  std::ofstream(o.PdfPath) << "an earlier job";
  Captured c;
  {
    // The limit lasts for this block, so it covers the run and is gone before the files are
    // examined.
    const FileSizeLimit full(4096);
    c = RunCapture(o);
  }
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.out, "solutions: 104\n");
  EXPECT_NE(c.err.find("job.pdf: File too large"), std::string::npos) << c.err;
  EXPECT_EQ(Read(o.PdfPath), "an earlier job");
  // The one file left is the earlier PDF, so the run that failed on its PDF does not leave a sheet
  // behind either.
  EXPECT_EQ(FilesLeft(), 1u) << "a temporary file or the sheet was left";
}

TEST(RunnerTest, APrintServerThatCannotBeReachedStillGetsTheCountTold) {
  EnsureApplication();
  // The environment belongs to the whole process, so the variable is removed right after the run
  // and later tests do not see it.
  setenv("CUPS_SERVER", "/tmp/zenkora-no-cupsd.sock", 1);
  CliOptions o = Grid(3, 3, "counter");
  o.Print = true;
  const Captured c = RunCapture(o);
  unsetenv("CUPS_SERVER");
  EXPECT_EQ(c.status, 1);
  // The job fails before a path is found, yet the summary line is still printed, with 0.
  EXPECT_EQ(c.out, "solutions: 0\n");
  EXPECT_NE(c.err.find("No print server can be reached"), std::string::npos) << c.err;
}

// CUPS is opened only for a print job, which fails with the reason when its
// library is missing or lacks a function; the count is still told.
TEST(RunnerTest, APrintJobWithoutAUsableCupsLibraryFailsWithTheReason) {
  EnsureApplication();
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"libzenkora-no-cups.so.2",
       "Printing needs the CUPS library libzenkora-no-cups.so.2, which cannot be loaded: "
       "cannot open shared object file: No such file or directory\n"},
      {"libm.so.6", "The CUPS library libm.so.6 lacks cupsAddOption, which printing needs.\n"},
  };
  for (const auto& k : cases) {
    UseCupsLibraryFile(k.file);
    CliOptions o = Grid(3, 3, "counter");
    o.Print = true;
    const Captured c = RunCapture(o);
    UseCupsLibraryFile("");
    EXPECT_EQ(c.status, 1) << k.file;
    EXPECT_EQ(c.out, "solutions: 0\n") << k.file;
    EXPECT_NE(c.err.find(k.message), std::string::npos) << c.err;
  }
}

TEST(RunnerTest, AFailedWriteToStandardOutputIsAnErrorAndAClosedPipeIsQuiet) {
  // With the signal ignored, a write to the closed pipe returns an error; otherwise it would end
  // the test process.
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  // 141 is 128 + 13, the status a shell gives a program ended by SIGPIPE; 130 for a stopped run is
  // 128 + 2 for SIGINT in the same way.
  const struct {
    const char* name;
    std::FILE* out;
    int status;
    const char* message;
  } cases[] = {
      {"full device", std::fopen("/dev/full", "w"), 1,
       "zenkora-cli: cannot write to standard output: No space left on device\n"},
      {"closed pipe", ::fdopen(fds[1], "w"), 141, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NE(k.out, nullptr);
    char* errBuf = nullptr;
    size_t errLen = 0;
    std::FILE* err = open_memstream(&errBuf, &errLen);
    std::atomic<bool> stop{false};
    CliOptions o = Grid(5, 5, "recursive");
    o.List = true;
    // The listing is 104 paths of 25 bytes, 2,600 in all, which stdio may hold in its buffer to
    // the end. The status can tell of the failure only if RunCli flushes and checks the stream
    // before it returns.
    EXPECT_EQ(RunCli(o, k.out, err, stop, false), k.status);
    std::fclose(err);
    EXPECT_EQ(std::string(errBuf, errLen), k.message);
    std::free(errBuf);
    std::fclose(k.out);
  }
}

// --help and --version write to standard output as a run does, and fail
// as it does.
TEST(RunnerTest, HelpAndVersionToAFullDeviceAreAnError) {
  for (const bool help : {true, false}) {
    SCOPED_TRACE(help ? "--help" : "--version");
    CliOptions o;
    (help ? o.Help : o.Version) = true;
    std::FILE* out = std::fopen("/dev/full", "w");
    ASSERT_NE(out, nullptr);
    char* errBuf = nullptr;
    size_t errLen = 0;
    std::FILE* err = open_memstream(&errBuf, &errLen);
    std::atomic<bool> stop{false};
    // These texts are short, so here too the error may not appear until the flush.
    EXPECT_EQ(RunCli(o, out, err, stop, false), 1);
    std::fclose(err);
    EXPECT_EQ(std::string(errBuf, errLen),
              "zenkora-cli: cannot write to standard output: No space left on device\n");
    std::free(errBuf);
    std::fclose(out);
  }
  CliOptions o;
  o.Version = true;
  const Captured c = RunCapture(o);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.out, CliVersion());
  EXPECT_EQ(c.err, "");
}

}  // namespace
}  // namespace zenkora
