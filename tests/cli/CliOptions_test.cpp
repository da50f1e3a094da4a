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
  EXPECT_EQ(p.Options.Search, SearchKind::Recursive);
  EXPECT_TRUE(p.Options.List);
  EXPECT_TRUE(p.Options.Stats);
  EXPECT_FALSE(p.Options.DeadEndTest);
  EXPECT_EQ(p.Options.SheetPath, "out.png");

  const ParsedArguments d = Parse({"16", "1"});
  ASSERT_EQ(d.Error, "");
  EXPECT_EQ(d.Options.Search, SearchKind::Counter);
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
      {{"3", "4", "--search", "bfs"}, "unknown search 'bfs': use counter or recursive"},
      {{"3", "4", "--search"}, "--search needs a value: counter or recursive"},
      {{"3", "4", "--sheet"}, "--sheet needs a file name"},
      {{"3", "4", "--fast"}, "unknown option '--fast' (see --help)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).Error, c.error);
}

TEST(CliOptionsTest, HelpNeedsNoSides) {
  const ParsedArguments p = Parse({"--help"});
  EXPECT_EQ(p.Error, "");
  EXPECT_TRUE(p.Options.Help);
}

}  // namespace
}  // namespace zenkora
