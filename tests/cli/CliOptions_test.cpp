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
      // A second value would silently replace the first.
      {{"3", "4", "--sheet", "a.png", "--sheet", "b.png"}, "--sheet is given twice"},
      {{"3", "4", "--search", "fast", "--search=counter"}, "--search is given twice"},
      {{"3", "4", "--list", "--list"}, "--list is given twice"},
      {{"3", "4", "--limit", "0"}, "--limit must be a whole number from 1 to 9223372036854775807, not '0'"},
      {{"3", "4", "--limit=9223372036854775808"},
       "--limit must be a whole number from 1 to 9223372036854775807, not '9223372036854775808'"},
      {{"3", "4", "--limit"}, "--limit needs a number of paths"},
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
      {{"3", "4", "--count", "--limit", "5"}, "--count cannot be combined with --limit"},
      {{"3", "4", "--sample", "9", "--limit", "5"}, "--sample cannot be combined with --limit"},
      {{"3", "4", "--sample", "1", "--seed", "18446744073709551616"},
       "--seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
      // A count reaches 23 x 1000; everything else stays within 16.
      {{"17", "4", "--sample", "1"}, "ROWS must be from 1 to 16, not 17"},
      {{"24", "24", "--count"}, "--count takes grids whose narrower side is at most 23, not 24 x 24"},
      {{"5", "1001", "--count"}, "COLS must be from 1 to 1000, not 1001"},
      {{"0", "10", "--count"}, "ROWS must be from 1 to 1000, not 0"},
      // A split count: one modulus for --count, or the list of them.
      {{"3", "4", "--modulus", "7"}, "--modulus goes with --count"},
      {{"3", "4", "--count", "--modulus", "1"},
       "--modulus must be a whole number from 2 to 18446744073709551616, not '1'"},
      {{"3", "4", "--count", "--modulus=18446744073709551617"},
       "--modulus must be a whole number from 2 to 18446744073709551616, not '18446744073709551617'"},
      {{"3", "4", "--count", "--modulus"}, "--modulus needs a number"},
      {{"3", "4", "--moduli", "--count"}, "--moduli and --count cannot be combined"},
      {{"3", "4", "--moduli", "--list"},
       "--moduli lists and draws nothing: it cannot be combined with --list"},
      {{"24", "30", "--moduli"}, "--moduli takes grids whose narrower side is at most 23, not 24 x 30"},
      // A count's checkpoints go in a folder.
      {{"3", "4", "--checkpoint", "d"}, "--checkpoint goes with --count"},
      {{"3", "4", "--moduli", "--checkpoint", "d"}, "--checkpoint goes with --count"},
      {{"3", "4", "--count", "--checkpoint"}, "--checkpoint needs a folder"},
      {{"--combine", "a", "--count"}, "--combine takes only the files of residue lines"},
      {{"--combine", "--stats"}, "--combine takes only the files of residue lines"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).Error, c.error);
  for (const auto& [r, c] : {std::pair{"23", "1000"}, {"1000", "23"}, {"21", "21"}, {"1", "1000"}}) {
    const ParsedArguments far = Parse({r, c, "--count"});
    EXPECT_EQ(far.Error, "") << r << " x " << c;
  }
  const ParsedArguments job = Parse({"19", "19", "--count", "--modulus=18446744073709551616"});
  ASSERT_EQ(job.Error, "");
  EXPECT_TRUE(job.Options.ModulusGiven);
  EXPECT_EQ(job.Options.Modulus, 0u);  // 2^64
  EXPECT_EQ(Parse({"19", "19", "--count", "--modulus", "1000003"}).Options.Modulus, 1000003u);
  EXPECT_EQ(Parse({"21", "21", "--count", "--checkpoint=/tmp/c"}).Options.CheckpointDir, "/tmp/c");
  EXPECT_EQ(Parse({"20", "30", "--moduli"}).Options.Mode, "moduli");
  // --combine's words are files, any number of them, none for standard input.
  const ParsedArguments combine = Parse({"--combine", "job1.txt", "7", "job3.txt"});
  ASSERT_EQ(combine.Error, "");
  EXPECT_EQ(combine.Options.Mode, "combine");
  EXPECT_EQ(combine.Options.Files, (std::vector<std::string>{"job1.txt", "7", "job3.txt"}));
  EXPECT_TRUE(Parse({"--combine"}).Options.Files.empty());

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

TEST(CliOptionsTest, PathsByNumberTakeNumbersFromOneOnAndMovesAsLetters) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"4", "4", "--path", "0"}, "--path must be a path's number, a whole number from 1 on, not '0'"},
      {{"4", "4", "--path", "-3"}, "--path must be a path's number, a whole number from 1 on, not '-3'"},
      {{"4", "4", "--path", "1e9"}, "--path must be a path's number, a whole number from 1 on, not '1e9'"},
      // 2^128: past every grid's paths, and past what a number holds.
      {{"4", "4", "--path", "340282366920938463463374607431768211456"},
       "--path must be a path's number, a whole number from 1 on, not '340282366920938463463374607431768211456'"},
      {{"4", "4", "--path"}, "--path needs a path's number"},
      {{"4", "4", "--rank", "RRDx"}, "--rank takes a path's moves as the letters R, D, L and U, not 'x'"},
      {{"4", "4", "--rank", "R D"}, "--rank takes a path's moves as the letters R, D, L and U, not ' '"},
      {{"4", "4", "--path", "3", "--rank", "RD"}, "--path and --rank cannot be combined"},
      {{"4", "4", "--path", "3", "--list"}, "--path lists and draws nothing: it cannot be combined with --list"},
      {{"17", "4", "--path", "1"}, "ROWS must be from 1 to 16, not 17"},
      // Only the fast search starts anywhere.
      {{"4", "4", "--from", "3"}, "--from goes only with --search fast"},
      {{"4", "4", "--search", "recursive", "--from", "3"}, "--from goes only with --search fast"},
      {{"4", "4", "--path", "2", "--from", "3"}, "--from goes only with --search fast"},
      {{"4", "4", "--search", "fast", "--from", "0"}, "--from must be a path's number, a whole number from 1 on, not '0'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).Error, c.error);

  const ParsedArguments path = Parse({"16", "16", "--path", "340282366920938463463374607431768211455"});
  ASSERT_EQ(path.Error, "");
  EXPECT_EQ(path.Options.Mode, "path");
  EXPECT_TRUE(path.Options.PathNumber == ~PathCount{0});
  const ParsedArguments rank = Parse({"3", "3", "--rank", "DDRUURDD"});
  ASSERT_EQ(rank.Error, "");
  EXPECT_EQ(rank.Options.Mode, "rank");
  EXPECT_EQ(rank.Options.RankMoves, "DDRUURDD");
  const ParsedArguments from = Parse({"9", "9", "--search", "fast", "--from=1000000000", "--limit", "5", "--list"});
  ASSERT_EQ(from.Error, "");
  EXPECT_TRUE(from.Options.From == 1000000000);
  EXPECT_TRUE(Parse({"9", "9", "--search", "fast"}).Options.From == 1) << "from the first unless asked";
}

TEST(CliOptionsTest, HelpAndVersionNeedNoSides) {
  const ParsedArguments p = Parse({"--help"});
  EXPECT_EQ(p.Error, "");
  EXPECT_TRUE(p.Options.Help);
  const ParsedArguments v = Parse({"--version"});
  EXPECT_EQ(v.Error, "");
  EXPECT_TRUE(v.Options.Version);
  EXPECT_EQ(CliVersion(), "zenkora-cli 1.01\n");
}

TEST(CliOptionsTest, ALimitTakesEveryWholeNumberUpToTheLargestSigned64Bits) {
  for (const auto& [text, limit] : {std::pair{"1", std::int64_t{1}},
                                    std::pair{"9223372036854775807", INT64_MAX}}) {
    const ParsedArguments p = Parse({"7", "7", "--search", "recursive", "--limit", text});
    ASSERT_EQ(p.Error, "");
    EXPECT_EQ(p.Options.Limit, limit);
  }
  EXPECT_EQ(Parse({"3", "3"}).Options.Limit, 0) << "no limit unless asked for";
}

}  // namespace
}  // namespace zenkora
