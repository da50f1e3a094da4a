// Real documents: both searches print through MakePdfPrinter, and poppler's
// pdfinfo and pdftoppm read back the pages, the title and where the ink is.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "search/Exception.h"
#include "platform/QtPrinter.h"
#include "output/Commands.h"
#include "tests/fakes/FakeHost.h"

namespace zenkora {
namespace {

namespace fs = std::filesystem;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "print_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, got);
  pclose(pipe);
  return out;
}

// One line of pdfinfo, the value after "Key:".
std::string PdfInfo(const fs::path& pdf, const std::string& key) {
  const std::string info = "\n" + Output("pdfinfo '" + pdf.string() + "' 2>&1");
  const size_t at = info.find("\n" + key + ":");
  if (at == std::string::npos) return "missing in: " + info;
  size_t from = info.find_first_not_of(' ', at + key.size() + 2);
  return info.substr(from, info.find('\n', from) - from);
}

// The top-left w x h pixels of one page, rendered in grey at dpi.
struct Raster {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  bool Black(int x, int y) const { return pixels.at(y * width + x) < 128; }
  // Any dark pixel within r of (x, y).
  bool InkNear(int x, int y, int r = 1) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (Black(x + dx, y + dy)) return true;
    return false;
  }
};

Raster Render(const fs::path& pdf, int page, int dpi, int w, int h) {
  const fs::path prefix = pdf.parent_path() / ("page" + std::to_string(page));
  Output("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
         " -l " + std::to_string(page) + " -x 0 -y 0 -W " + std::to_string(w) + " -H " +
         std::to_string(h) + " '" + pdf.string() + "' '" + prefix.string() + "'");
  Raster r;
  std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> r.width >> r.height >> maxval;
  in.get();
  if (magic != "P5") return r;
  r.pixels.resize(static_cast<size_t>(r.width) * r.height);
  in.read(reinterpret_cast<char*>(r.pixels.data()), r.pixels.size());
  return r;
}

// A host whose printer writes a PDF.
class PdfHost : public fakes::FakeHost {
 public:
  PdfHost(int rows, int columns, const fs::path& pdf, int dpi)
      : FakeHost(rows, columns), pdfPrinter(MakePdfPrinter(pdf.string(), dpi)) {
    print.SetChecked(true);
  }
  TPrinter& Printer() override { return *pdfPrinter; }
  std::unique_ptr<TPrinter> pdfPrinter;
};

class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    char pattern[] = "/tmp/zenkora-pdf-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PdfPrinterTest, HasOnePagePerPrintedPageAndNoEmptyPageAtTheEnd) {
  struct Case {
    int rows, columns;
    bool recursive;
    int solutions, pages;
  } cases[] = {
      {3, 3, true, 2, 1},
      {5, 5, false, 104, 2},   // 70 tiles, then 34
      {6, 5, true, 378, 6},    // 63 tiles a page, the last page full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    const fs::path pdf = dir / "job.pdf";
    SearchState s;
    PdfHost host(c.rows, c.columns, pdf, 1200);
    if (c.recursive)
      RunRecursiveSearch(s, host);
    else
      RunCounterSearch(s, host);
    ASSERT_EQ(s.SolutionCount, c.solutions);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), std::to_string(c.pages));
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Vuduz Printing");
    // The first tile of the last page starts at the top again.
    const Raster last = Render(pdf, c.pages, 1200, 400, 400);
    ASSERT_EQ(last.width, 400);
    EXPECT_TRUE(last.InkNear(11 * 30, 11 * 30));
  }
}

TEST_F(PdfPrinterTest, PutsTheInkWhereTheScaledTileSays) {
  // The two 3 x 3 tiles of the worked example: every point of the path is
  // inked, the middle of a cell the path skirts is not.
  const char* first = "RRDLLDRR";
  const char* second = "DDRUURDD";
  struct Case {
    int dpi, scale;
  } cases[] = {{600, 5}, {1200, 11}, {96, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const fs::path pdf = dir / ("tiles" + std::to_string(c.dpi) + ".pdf");
    SearchState s;
    PdfHost host(3, 3, pdf, c.dpi);
    RunRecursiveSearch(s, host);
    ASSERT_EQ(host.solutions, (std::vector<std::string>{first, second}));
    const Raster page = Render(pdf, 1, c.dpi, 200 * c.scale, 120 * c.scale);
    ASSERT_EQ(page.width, 200 * c.scale);
    int tile = 0;
    for (const char* moves : {first, second}) {
      const int x0 = 30 + 80 * tile++;
      int x = 0, y = 0;
      for (const char* m = moves;; ++m) {
        EXPECT_TRUE(page.InkNear(c.scale * (x0 + 20 * x), c.scale * (30 + 20 * y)))
            << moves << " at " << x << "," << y;
        if (!*m) break;
        x += *m == 'R' ? 1 : *m == 'L' ? -1 : 0;
        y += *m == 'D' ? 1 : *m == 'U' ? -1 : 0;
      }
    }
    // Between the first tile's top two rows, and outside every tile.
    EXPECT_FALSE(page.InkNear(c.scale * 50, c.scale * 40));
    EXPECT_FALSE(page.InkNear(c.scale * 90, c.scale * 50));
    EXPECT_FALSE(page.InkNear(c.scale * 10, c.scale * 10));
    // The pen is 6 printer pixels wide at every resolution.
    const int y = c.scale * 30;
    const int mid = c.scale * 40;
    EXPECT_TRUE(page.Black(mid, y - 2) && page.Black(mid, y + 2));
    EXPECT_FALSE(page.Black(mid, y - 5) || page.Black(mid, y + 5));
  }
}

TEST_F(PdfPrinterTest, ANewDocumentDropsOneThatAFailedRunLeftOpen) {
  const fs::path pdf = dir / "stale.pdf";
  auto printer = MakePdfPrinter(pdf.string(), 600);
  printer->SetTitle("Vuduz Printing");
  printer->BeginDoc();
  printer->Canvas().SetPenWidth(6);
  printer->Canvas().MoveTo(500, 500);
  printer->Canvas().LineTo(900, 500);
  printer->NewPage();
  // No EndDoc: the run failed here.
  printer->BeginDoc();
  printer->Canvas().MoveTo(100, 100);
  printer->Canvas().LineTo(300, 100);
  printer->EndDoc();
  EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
  const Raster page = Render(pdf, 1, 600, 1000, 1000);
  ASSERT_EQ(page.width, 1000);
  EXPECT_TRUE(page.InkNear(200, 100));
  EXPECT_FALSE(page.InkNear(700, 500));
}

TEST_F(PdfPrinterTest, FailsWithAMessageWhereTheFileCannotBeWritten) {
  auto printer = MakePdfPrinter((dir / "missing" / "job.pdf").string(), 600);
  EXPECT_EQ(printer->LogPixelsX(), 600);
  try {
    printer->BeginDoc();
    FAIL() << "BeginDoc wrote where no folder exists";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("job.pdf"), std::string::npos) << e.what();
  }
  // The failed document leaves nothing open to end.
  EXPECT_THROW(printer->EndDoc(), Exception);
}

TEST(SystemPrinterTest, NoReachableCupsIsToldApartFromNoDefaultPrinter) {
  EnsureApplication();
  // A scheduler socket where nothing listens.
  setenv("CUPS_SERVER", "/tmp/zenkora-no-cupsd.sock", 1);
  auto printer = MakeSystemPrinter();
  printer->SetTitle("Vuduz Printing");
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      if (attempt == 0)
        printer->LogPixelsX();
      else
        printer->BeginDoc();
      FAIL() << "a printer was found";
    } catch (const Exception& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("No print server can be reached"), std::string::npos) << what;
      EXPECT_NE(what.find("/tmp/zenkora-no-cupsd.sock: No such file"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace zenkora
