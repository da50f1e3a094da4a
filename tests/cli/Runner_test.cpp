#include "cli/Runner.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <QImage>
#include <gtest/gtest.h>

namespace zenkora {
namespace {

struct Captured {
  int status;
  std::string out, err;
};

Captured RunCapture(const CliOptions& o, bool stop = false) {
  char* outBuf = nullptr;
  char* errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  std::FILE* out = open_memstream(&outBuf, &outLen);
  std::FILE* err = open_memstream(&errBuf, &errLen);
  std::atomic<bool> flag{stop};
  const int status = RunCli(o, out, err, flag, false);
  std::fclose(out);
  std::fclose(err);
  Captured c{status, std::string(outBuf, outLen), std::string(errBuf, errLen)};
  std::free(outBuf);
  std::free(errBuf);
  return c;
}

CliOptions Grid(int rows, int columns, SearchKind search) {
  CliOptions o;
  o.Rows = rows;
  o.Columns = columns;
  o.Search = search;
  return o;
}

TEST(RunnerTest, ListsEachSolutionThenTheCountAndTheWork) {
  CliOptions o = Grid(3, 4, SearchKind::Counter);
  o.List = o.Stats = true;
  EXPECT_EQ(RunCapture(o).out,
            "RRRDLLLDRRR\nRDLDRRUURDD\nDDRRULURRDD\nDDRUURRDLDR\nsolutions: 4\nreplays: 877\n");
  o.Search = SearchKind::Recursive;
  EXPECT_EQ(RunCapture(o).out,
            "RRRDLLLDRRR\nRDLDRRUURDD\nDDRRULURRDD\nDDRUURRDLDR\nsolutions: 4\nlevels: 307\n");
  o.DeadEndTest = false;
  o.List = false;
  EXPECT_EQ(RunCapture(o).out, "solutions: 4\nlevels: 308\n");
}

TEST(RunnerTest, AStoppedRunStillSummarisesAndSaysSo) {
  CliOptions o = Grid(5, 5, SearchKind::Recursive);
  const Captured c = RunCapture(o, /*stop=*/true);
  EXPECT_EQ(c.status, 130);
  EXPECT_EQ(c.out.rfind("solutions: ", 0), 0u) << c.out;
  EXPECT_NE(c.out, "solutions: 104\n");
  EXPECT_NE(c.err.find("stopped"), std::string::npos);
}

TEST(RunnerTest, WritesTheShownSheetAsPng) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "zenkora_runner_test.png").string();
  CliOptions o = Grid(3, 3, SearchKind::Counter);
  o.SheetPath = path;
  ASSERT_EQ(RunCapture(o).status, 0);
  QImage png(QString::fromStdString(path));
  std::filesystem::remove(path);
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.width(), 900);
  EXPECT_EQ(png.height(), 140);
  const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
  EXPECT_EQ(png.pixel(40, 30), blue);   // first tile, top edge
  EXPECT_EQ(png.pixel(110, 60), blue);  // second tile, left edge
  EXPECT_EQ(png.pixel(10, 10), white);
  EXPECT_EQ(png.pixel(40, 40), white);  // inside the first tile's loop
  EXPECT_EQ(png.pixel(500, 100), white);
}

TEST(RunnerTest, ReportsAnUnwritableSheet) {
  CliOptions o = Grid(2, 2, SearchKind::Counter);
  o.SheetPath = "/nonexistent-dir/sheet.png";
  const Captured c = RunCapture(o);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.out, "solutions: 2\n");
  EXPECT_NE(c.err.find("/nonexistent-dir/sheet.png"), std::string::npos) << c.err;
}

}  // namespace
}  // namespace zenkora
