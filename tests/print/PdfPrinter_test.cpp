// Real documents: both searches print through MakePdfPrinter, and poppler's
// pdfinfo and pdftoppm read back the pages, the title and where the ink is.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "search/Exception.h"
#include "platform/QtPrinter.h"
#include "output/Commands.h"
#include "tests/fakes/FakeHost.h"
#include "tests/platform/AddressSpaceLimit.h"
#include "tests/platform/FileSizeLimit.h"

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

TEST_F(PdfPrinterTest, ReportsTheA4PageInPrinterPixels) {
  for (const int dpi : {96, 600, 1200}) {
    SCOPED_TRACE(dpi);
    auto printer = MakePdfPrinter((dir / "page.pdf").string(), dpi);
    printer->BeginDoc();
    // Within half a millimetre: the PDF's page is A4 in whole points.
    EXPECT_NEAR(printer->PageWidth(), 210 / 25.4 * dpi, dpi / 50.0);
    EXPECT_NEAR(printer->PageHeight(), 297 / 25.4 * dpi, dpi / 50.0);
    printer->EndDoc();
  }
}

// At 1200 dpi five rows of 12-row tiles (1300 sheet units, 14300 printer
// pixels) would overrun A4's 14031: page 1 holds four, and the tiles of the
// fifth start page 2 whole.
TEST_F(PdfPrinterTest, NoTileIsCutAtThePagesBottom) {
  const fs::path pdf = dir / "tall.pdf";
  SearchState s;
  PdfHost host(12, 6, pdf, 1200);
  RunSample(s, host, 30, 2);
  ASSERT_EQ(s.SolutionCount, 30);
  EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
  // At 100 dpi a sheet unit is 11/12 of a pixel: row 4 would start at
  // y = 11 * (30 + 4 * 260) / 12 = 980 and the page ends at 1169.
  const Raster first = Render(pdf, 1, 100, 827, 1169);
  ASSERT_EQ(first.height, 1169);
  bool inkBelow = false;
  for (int y = 975; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x) inkBelow = inkBelow || first.Black(x, y);
  EXPECT_FALSE(inkBelow) << "a fifth row was begun on page 1";
  const Raster second = Render(pdf, 2, 100, 827, 400);
  EXPECT_TRUE(second.InkNear(11 * 30 / 12, 11 * 30 / 12, 2)) << "page 2 does not start with a tile";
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

// A run that failed for want of memory drops its printer with the document
// open, and ending that document takes memory too. In a child process, so
// that the limit ends with it.
TEST_F(PdfPrinterTest, DroppingAnOpenDocumentWithNoMemoryLeftNeitherEndsTheProgramNorLeavesAFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto dropUnderLimit = [&] {
    auto printer = MakePdfPrinter((dir / "job.pdf").string(), 600);
    printer->BeginDoc();
    printer->Canvas().MoveTo(100, 100);
    printer->Canvas().LineTo(300, 100);
    {
      const AddressSpaceLimit full(1 << 20);
      printer.reset();
    }
    const bool left = !fs::is_empty(dir);
    fs::remove_all(dir);
    std::_Exit(left ? 1 : 0);
  };
  EXPECT_EXIT(dropUnderLimit(), ::testing::ExitedWithCode(0), "");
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

// Qt's own warnings, which would go to stderr beside the program's message.
std::vector<std::string> gQtWarnings;
void KeepQtWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
  gQtWarnings.push_back(text.toStdString());
}

TEST_F(PdfPrinterTest, AFullDiskFailsTheJobWithItsReasonAndNothingBeside) {
  gQtWarnings.clear();
  const QtMessageHandler before = qInstallMessageHandler(KeepQtWarning);
  const fs::path pdf = dir / "job.pdf";
  std::string what;
  {
    OutputFile file(pdf.string());
    auto printer = MakePdfPrinter(file, 600);
    const FileSizeLimit full(4096);
    try {
      printer->BeginDoc();
      for (int page = 0; page < 100; ++page) {
        for (int y = 100; y < 5000; y += 100) {
          printer->Canvas().MoveTo(100, y);
          printer->Canvas().LineTo(4000, y + 50);
        }
        printer->NewPage();
      }
      printer->EndDoc();
    } catch (const Exception& e) {
      what = e.what();
    }
  }
  qInstallMessageHandler(before);
  EXPECT_NE(what.find("job.pdf: File too large"), std::string::npos) << what;
  EXPECT_EQ(gQtWarnings, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(fs::is_empty(dir)) << "a temporary file was left";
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

// A print server on the loopback that answers "HTTP/1.1 200 OK" and then a
// header line every 50 ms, for as long as the client listens: no single read
// ever waits, so only a bound on the whole request ends it.
class TricklingServer {
 public:
  TricklingServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
      ADD_FAILURE() << "no loopback listener";
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TricklingServer() {
    done_ = true;
    ::shutdown(listener_, SHUT_RDWR);  // wakes the accept
    thread_.join();
    ::close(listener_);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    char request[4096];
    ::recv(fd, request, sizeof request, 0);
    std::string line = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; !done_ && ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) >= 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      line = "X-Trickle-" + std::to_string(i) + ": still here\r\n";
    }
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The window's cancel query handles its messages and reads Esc: it must be
// asked all through a wait, however the server answers.
TEST(SystemPrinterTest, ACancelQuerySayingStopEndsAWaitOnATricklingServer) {
  EnsureApplication();
  TricklingServer server;
  setenv("CUPS_SERVER", server.Address().c_str(), 1);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  int asked = 0;
  auto printer = MakeSystemPrinter();
  printer->SetCancelQuery([&] {
    ++asked;
    return since() >= 1.0;
  });
  try {
    printer->LogPixelsX();
    ADD_FAILURE() << "a printer was found";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Printing was stopped while waiting for the print server; nothing was sent.");
  }
  const double took = since();
  unsetenv("CUPS_SERVER");
  // Before the 10 seconds that the time limit would have taken.
  EXPECT_LT(took, 8.0);
  EXPECT_GE(asked, 3) << "the query was not asked while the server trickled";
}

}  // namespace
}  // namespace zenkora
