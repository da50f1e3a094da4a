#include "cli/CliOptions.h"

#include <gtest/gtest.h>

namespace zenkora {
namespace {

ParsedArguments Parse(std::vector<std::string> args) { return ParseArguments(args); }

TEST(CliOptionsTest, ReadsSidesAndOptionsInAnyOrder) {
  const ParsedArguments p = Parse({"--list", "3", "--search", "recursive", "4", "--stats",
                                   "--sheet=out.png", "--no-dead-end"});
  ASSERT_EQ(p.Error, "");
  EXPECT_EQ(p.Options.Rows, 3);
  EXPECT_EQ(p.Options.Columns, 4);
  EXPECT_EQ(p.Options.Mode, "recursive");
  EXPECT_TRUE(p.Options.List);
  EXPECT_TRUE(p.Options.Stats);
  EXPECT_FALSE(p.Options.DeadEndTest);
  EXPECT_EQ(p.Options.SheetPath, "out.png");

  const ParsedArguments d = Parse({"16", "1"});
  ASSERT_EQ(d.Error, "");
  EXPECT_EQ(d.Options.Mode, "counter");
  EXPECT_FALSE(d.Options.List || d.Options.Stats);
  EXPECT_TRUE(d.Options.DeadEndTest);
  EXPECT_EQ(d.Options.SheetPath, "");
}

TEST(CliOptionsTest, NamesTheProblemWithABadArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{}, "expected ROWS and COLS, each 1 to 16 (see --help)"},
      {{"3"}, "expected ROWS and COLS, each 1 to 16 (see --help)"},
      {{"3", "4", "5"}, "unexpected argument '5' (see --help)"},
      {{"0", "4"}, "ROWS must be from 1 to 16, not 0"},
      {{"3", "17"}, "COLS must be from 1 to 16, not 17"},
      {{"-1", "4"}, "ROWS must be from 1 to 16, not -1"},
      {{"three", "4"}, "ROWS must be a whole number from 1 to 16, not 'three'"},
      {{"3", "4x"}, "COLS must be a whole number from 1 to 16, not '4x'"},
      {{"3", "4", "--search", "bfs"}, "unknown search 'bfs': use counter, recursive or fast"},
      {{"3", "4", "--search"}, "--search needs a value: counter, recursive or fast"},
      {{"3", "4", "--sheet"}, "--sheet needs a file name"},
      {{"3", "4", "--fast"}, "unknown option '--fast' (see --help)"},
      {{"3", "4", "--pdf"}, "--pdf needs a file name"},
      {{"3", "4", "--pdf", "a.pdf", "--dpi", "0"}, "--dpi must be a whole number from 1 to 9600, not '0'"},
      {{"3", "4", "--pdf", "a.pdf", "--dpi=96x"}, "--dpi must be a whole number from 1 to 9600, not '96x'"},
      {{"3", "4", "--dpi", "600"}, "--dpi goes with --pdf"},
      {{"3", "4", "--print", "--pdf", "a.pdf"}, "--print and --pdf cannot be combined"},
      // Control characters stay escaped, so the message is one line.
      {{"3\n4", "4"}, "ROWS must be a whole number from 1 to 16, not '3\\n4'"},
      {{"3", "4", "--fast\t\x1b"}, "unknown option '--fast\\t\\x1b' (see --help)"},
      // One file cannot hold both, however it is named.
      {{"3", "4", "--sheet", "out", "--pdf", "out"}, "--sheet and --pdf name the same file: out"},
      {{"3", "4", "--sheet", "d/../out", "--pdf=./out"},
       "--sheet and --pdf name the same file: ./out"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).Error, c.error);
}

TEST(CliOptionsTest, ChoosesWhereTheTilesArePrinted) {
  struct Case {
    std::vector<std::string> args;
    bool print;
    std::string pdf;
    int dpi;
  } cases[] = {
      {{"3", "4"}, false, "", 1200},
      {{"3", "4", "--print"}, true, "", 1200},
      {{"--pdf", "job.pdf", "3", "4"}, false, "job.pdf", 1200},
      {{"3", "4", "--dpi=96", "--pdf=job.pdf"}, false, "job.pdf", 96},
  };
  for (const Case& c : cases) {
    const ParsedArguments p = Parse(c.args);
    ASSERT_EQ(p.Error, "");
    EXPECT_EQ(p.Options.Print, c.print);
    EXPECT_EQ(p.Options.PdfPath, c.pdf);
    EXPECT_EQ(p.Options.PdfDpi, c.dpi);
  }
}

TEST(CliOptionsTest, CountAndSampleTakeOnlyWhatTheyCanUse) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"3", "4", "--count", "--search", "fast"}, "--count cannot be combined with --search"},
      {{"3", "4", "--no-dead-end", "--count"}, "--count cannot be combined with --no-dead-end"},
      {{"3", "4", "--count", "--list"},
       "--count lists and draws nothing: it cannot be combined with --list"},
      {{"3", "4", "--count", "--sheet", "a.png"},
       "--count lists and draws nothing: it cannot be combined with --sheet"},
      {{"3", "4", "--count", "--print"},
       "--count lists and draws nothing: it cannot be combined with --print"},
      {{"3", "4", "--count", "--pdf", "a.pdf"},
       "--count lists and draws nothing: it cannot be combined with --pdf"},
      {{"3", "4", "--count", "--sample", "2"}, "--count and --sample cannot be combined"},
      {{"3", "4", "--sample", "2", "--search", "counter"},
       "--sample cannot be combined with --search"},
      {{"3", "4", "--sample", "0"}, "--sample must be a whole number from 1 to 1000000, not '0'"},
      {{"3", "4", "--sample=1000001"},
       "--sample must be a whole number from 1 to 1000000, not '1000001'"},
      {{"3", "4", "--sample", "two"}, "--sample must be a whole number from 1 to 1000000, not 'two'"},
      {{"3", "4", "--sample"}, "--sample needs a number of paths"},
      {{"3", "4", "--seed", "1"}, "--seed goes with --sample"},
      {{"3", "4", "--sample", "1", "--seed", "18446744073709551616"},
       "--seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).Error, c.error);

  const ParsedArguments count = Parse({"16", "16", "--count", "--stats"});
  ASSERT_EQ(count.Error, "");
  EXPECT_EQ(count.Options.Mode, "count");
  const ParsedArguments sample =
      Parse({"7", "9", "--sample", "1000000", "--seed=18446744073709551615", "--list"});
  ASSERT_EQ(sample.Error, "");
  EXPECT_EQ(sample.Options.Mode, "sample");
  EXPECT_EQ(sample.Options.Samples, 1000000);
  EXPECT_EQ(sample.Options.Seed, 18446744073709551615ull);
  EXPECT_TRUE(sample.Options.SeedGiven);
  EXPECT_EQ(Parse({"3", "3", "--search", "fast"}).Options.Mode, "fast");
}

TEST(CliOptionsTest, HelpNeedsNoSides) {
  const ParsedArguments p = Parse({"--help"});
  EXPECT_EQ(p.Error, "");
  EXPECT_TRUE(p.Options.Help);
}

}  // namespace
}  // namespace zenkora
