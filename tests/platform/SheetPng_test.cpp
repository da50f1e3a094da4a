/*
 * Writes sheets to PNG files in a folder made for each test and reads them back, mostly with
 * QImage and twice as raw header bytes, so that size, pixels and sample format are checked apart
 * from the writer. A null sheet stands for blank paper, which lets the failure and progress tests
 * write huge images without a bitmap. Those tests first put a text file at the path, then check
 * that a failed or stopped write left that text and nothing else in the folder.
 */
#include "platform/SheetPng.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <fstream>

#include <unistd.h>

#include "search/Exception.h"
#include "tests/platform/FileSizeLimit.h"

namespace zenkora {
namespace {

namespace fs = std::filesystem;

class SheetPngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders, which the entry counts below rely on.
    dir_ = fs::temp_directory_path() /
           ("sheetpng-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(SheetPngTest, WritesTheShownPartPixelForPixelAndWhiteBeyondTheBitmap) {
  SheetBitmap sheet(300, 700);
  sheet.SetBrushColor(0xFF8000);
  // Overhangs the 300 x 700 bitmap on the right and at the bottom, so the fill has to be clipped,
  // and the image's margin must still come out white.
  sheet.FillRect(TRect{250, 500, 320, 720});
  sheet.SetPenColor(clBlue);
  sheet.SetPenWidth(2);
  sheet.MoveTo(30, 30);
  sheet.LineTo(30, 600);  // across band borders
  sheet.LineTo(290, 650);
  const std::string path = PathOf("sheet.png");
  WriteSheetPng(&sheet, 320, 800, path);

  QImage read(QString::fromStdString(path));
  ASSERT_FALSE(read.isNull());
  ASSERT_EQ(read.size(), QSize(320, 800));
  int wrong = 0;
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 320; ++x) {
      // The bounds are tested first, so Pixel is asked only about points inside the bitmap.
      const TColor want = x < 300 && y < 700 ? sheet.Pixel(x, y) : clWhite;
      // QImage gives opaque pixels an alpha of 0xFF, which a TColor here lacks. Counting gives one
      // failure instead of up to 256000.
      wrong += read.pixel(x, y) != (0xFF000000u | want);
    }
  EXPECT_EQ(wrong, 0);
  // Fixed colours at known points, since the loop above would also pass if the drawing itself had
  // gone wrong.
  EXPECT_EQ(read.pixel(30, 300), qRgb(0, 0, 255));
  EXPECT_EQ(read.pixel(100, 100), qRgb(255, 255, 255));
  EXPECT_EQ(read.pixel(260, 510), qRgb(255, 128, 0));

  // 8 bits a sample, colour type 2 (RGB), straight from the header.
  std::ifstream file(path, std::ios::binary);
  char header[26];
  file.read(header, sizeof header);
  EXPECT_EQ(header[24], 8);
  EXPECT_EQ(header[25], 2);
}

TEST_F(SheetPngTest, WritesASheetNeverDrawnOnAsWhite) {
  const std::string path = PathOf("blank.png");
  WriteSheetPng(nullptr, 50, 40, path);
  QImage read(QString::fromStdString(path));
  ASSERT_EQ(read.size(), QSize(50, 40));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(read.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(SheetPngTest, NamesThePathItCannotWrite) {
  // The first path lies in a folder that does not exist; the second is the test's folder itself,
  // with a slash at the end.
  for (const std::string& path : {PathOf("missing/sheet.png"), PathOf("")}) {
    SCOPED_TRACE(path);
    try {
      WriteSheetPng(nullptr, 10, 10, path);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST_F(SheetPngTest, AFailedWriteSaysWhyAndLeavesWhatWasAtThePath) {
  const std::string path = PathOf("sheet.png");
  std::ofstream(path) << "an earlier sheet";
  {
    // The limit falls in the middle of the image, where a write that Qt cut
    // short leaves it without the system's reason ("Unknown error").
    const FileSizeLimit full(100000);
    try {
      // About 675 MB of raw RGB rows. Deflate shrinks at most about 1032 to 1, so even all white
      // needs over 600000 bytes and must reach the limit.
      WriteSheetPng(nullptr, 900, 250000, path);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": File too large");
    }
  }
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "an earlier sheet");
  // One entry, the old sheet: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SheetPngTest, TellsItsProgressAndAStopLeavesWhatWasAtThePath) {
  const std::string path = PathOf("sheet.png");
  std::vector<int> told;
  EXPECT_TRUE(WriteSheetPng(nullptr, 100, 1000, path, [&](int rows, int of) {
    EXPECT_EQ(of, 1000);
    told.push_back(rows);
    return false;
  }));
  // The start, the end and at least one report between them.
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(told.front(), 0);
  EXPECT_EQ(told.back(), 1000);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(100, 1000));

  std::ofstream(path) << "an earlier sheet";
  int asked = 0;
  EXPECT_FALSE(WriteSheetPng(nullptr, 900, 250000, path, [&](int rows, int) {
    ++asked;
    return rows > 1000;
  }));
  // The query first says stop above 1000 rows, so fewer than ten calls show that reports do not
  // come row by row and that the stop is obeyed soon.
  EXPECT_LT(asked, 10);
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "an earlier sheet");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// libpng takes at most a million rows, and a long run fits the image taller
// than that, even past 32 bits; the sheet below its 250000 rows holds
// nothing anyway.
TEST_F(SheetPngTest, WritesAtMostTheSheetsRowsOfATallerImage) {
  // The last, an 8 x 8 run's, is past 2^31.
  for (const std::int64_t shown : {std::int64_t{1000}, std::int64_t{250000}, std::int64_t{250001},
                                   std::int64_t{1100000}, std::int64_t{3041590020}}) {
    SCOPED_TRACE(shown);
    HeadlessImage image;
    image.SetWidth(8);
    image.SetHeight(shown);
    const std::string path = PathOf("tall.png");
    OutputFile file(path);
    WriteSheetPng(image, file);
    file.Commit();
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24];
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The height is big-endian in bytes 20 to 23: 250000 is 0, 3, 208, 144. Unsigned bytes keep
    // 208 from turning negative.
    const int rows = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
    // Compared in 64 bits, since 3041590020 cut to a signed 32-bit int would be negative and
    // become the minimum.
    EXPECT_EQ(rows, std::min<std::int64_t>(shown, 250000));
  }
}

}  // namespace
}  // namespace zenkora
