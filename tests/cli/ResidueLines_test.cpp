/*
 * Feeds residue lines to the parser and the reader and checks what comes back. Source puts a
 * test's text into a pipe from a thread of its own, ReadText runs a ResidueReader over the reading
 * end, and the residues or the exception's message land in an Outcome that the tests compare. The
 * single-line test calls FormatResidueLine and ParseResidueLine directly, without a pipe.
 */
#include "cli/ResidueLines.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "search/Exception.h"

namespace zenkora {
namespace {

// A descriptor that reads text: a pipe a thread fills and closes.
class Source {
 public:
  explicit Source(std::string text) {
    std::signal(SIGPIPE, SIG_IGN);  // a reader that gives up early
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    read_ = fds[0];
    // A pipe holds a limited amount, and some texts here run to megabytes. Written from the test's
    // own thread, such a text would block before the reader had started.
    writer_ = std::thread([fd = fds[1], text = std::move(text)] {
      std::size_t at = 0;
      while (at < text.size()) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      // Closing the writing end is what gives the reader its end of file.
      close(fd);
    });
  }
  ~Source() {
    // The reading end closes before the join. A writer blocked on a full pipe then gets an error
    // and leaves its loop; with the order reversed, the join would wait for it forever.
    close(read_);
    writer_.join();
  }
  int Fd() const { return read_; }

 private:
  int read_ = -1;
  std::thread writer_;
};

// What reading text gives: the residues, or the error.
struct Outcome {
  std::string Error;
  std::vector<Congruence> Residues;
  int Rows = 0;
};
Outcome ReadText(const std::string& text) {
  const std::atomic<bool> stop{false};
  ResidueReader reader(stop);
  Outcome o;
  try {
    const Source source(text);
    reader.Read(source.Fd(), "jobs");
  } catch (const Exception& e) {
    o.Error = e.what();
  }
  // The reader lives outside the try block, so what it holds after an error is taken too.
  o.Residues = reader.Residues();
  o.Rows = reader.Rows();
  return o;
}

TEST(ResidueLinesTest, ALineIsWrittenAndReadBack) {
  const ResidueLine line{17, 19, Congruence{4294967291u, 3091367473u}};
  const std::string text = FormatResidueLine(line);
  EXPECT_EQ(text, "residue: 17 x 19 mod 4294967291 = 3091367473");
  const auto back = ParseResidueLine(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Rows, 17);
  EXPECT_EQ(back->Columns, 19);
  EXPECT_EQ(back->Value.M, line.Value.M);
  EXPECT_EQ(back->Value.Residue, line.Value.Residue);
  // 2^64 does not fit in 64 bits, so it is held as the modulus 0. Its largest residue, 2^64 - 1,
  // still fits.
  EXPECT_EQ(ParseResidueLine("residue: 3 x 3 mod 18446744073709551616 = 18446744073709551615")->Value.M, 0u);
  // A residue has to lie below its modulus, so 7 mod 7 fails, and text after the residue spoils
  // the line.
  const std::vector<std::string> kBad = {"count: 5",
                                         text.substr(0, text.size() - 1) + "x",
                                         text + " more",
                                         "residue: 3 x 3 mod 7 = 7",
                                         "residue: 3 x 3 mod 1 = 0",
                                         "residue: -3 x 3 mod 7 = 2",
                                         "residue: 3 x 3 mod 7 = -2",
                                         "residue: 3 x 3 mod 7 = 2 (count from 0 to 9)"};
  for (const std::string& bad : kBad) EXPECT_FALSE(ParseResidueLine(bad)) << bad;
}

TEST(ResidueLinesTest, ReadingKeepsOneResidueAModulusAndPassesOverOtherLines) {
  std::string text = "states: 40602\r\n";
  // A job's line a hundred thousand times, from Windows and from Unix.
  for (int i = 0; i < 100000; ++i) text += i % 2 ? "residue: 12 x 12 mod 7 = 3\r\n" : "residue: 12 x 12 mod 7 = 3\n";
  text += std::string(300000, 'x') + "\n";  // a long line that is no residue line
  text += "residue: 12 x 12 mod 18446744073709551616 = 5";  // the last line, unended
  const Outcome o = ReadText(text);
  EXPECT_EQ(o.Error, "");
  ASSERT_EQ(o.Residues.size(), 2u);
  EXPECT_EQ(o.Rows, 12);
  EXPECT_EQ(o.Residues[0].M, 0u);  // 2^64 sorts first as 0
  EXPECT_EQ(o.Residues[1].Residue, 3u);
}

TEST(ResidueLinesTest, ReadingRefusesWhatNoJobWrites) {
  const struct {
    std::string text;
    std::string error;
  } kCases[] = {
      {"residue: 0 x 0 mod 18446744073709551616 = 5\n", "jobs, line 1: 0 x 0 is not a grid that --count takes"},
      {"residue: 24 x 24 mod 7 = 5\n", "jobs, line 1: 24 x 24 is not a grid that --count takes"},
      {"residue: 99999 x 1000000 mod 7 = 5\n", "jobs, line 1: 99999 x 1000000 is not a grid that --count takes"},
      {"residue: 5 x 5 mod 7 = 5 (count from 1 to " + std::string(10000000, '9') + ")\n",
       "jobs, line 1: too long for a residue line as --count --modulus writes it"},
      {"\nresidue: 5 x 5 mod 7\n", "jobs, line 2: not a residue line as --count --modulus writes it"},
      {"residue: 5 x 5 mod 7 = 5\nresidue: 5 x 6 mod 11 = 5\n",
       "The residues are of different grids: 5 x 5 (jobs, line 1) and 5 x 6 (jobs, line 2)."},
      {"residue: 5 x 5 mod 7 = 5\nresidue: 5 x 5 mod 7 = 4\n",
       "Two residues modulo 7 disagree: 5 (jobs, line 1) and 4 (jobs, line 2)."},
  };
  for (const auto& c : kCases) EXPECT_EQ(ReadText(c.text).Error, c.error);
}

}  // namespace
}  // namespace zenkora
