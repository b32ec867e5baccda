// The tool's command line where it guards what only a developer build may do, and its trio
// scripts.

#include "tool_options.hpp"

#include <gtest/gtest.h>

#include "trio_script.hpp"

namespace tool {
namespace {

// The second argument says whether the developer tools are allowed. With false, the same words
// give one error and also leave force_look false and look unset, so code that reads the options
// despite the error finds no forced look.
TEST(ToolOptions, ForcingALookNeedsTheDeveloperTools) {
  const ParsedToolOptions with = parse_tool_options({"--force-look", "11"}, true);
  EXPECT_TRUE(with.errors.empty());
  EXPECT_TRUE(with.options.force_look);
  EXPECT_EQ(with.options.look, 11);
  const ParsedToolOptions without = parse_tool_options({"--force-look", "11"}, false);
  ASSERT_EQ(without.errors.size(), 1u);
  EXPECT_FALSE(without.options.force_look);
  EXPECT_FALSE(without.options.look.has_value());
  for (const char* bad : {"-1", "16", "clay"}) {
    EXPECT_EQ(parse_tool_options({"--force-look", bad}, true).errors.size(), 1u) << bad;
  }
}

TEST(TrioScript, ReadsTriosAndNamesTheLinesItCannot) {
  const TrioScript script = parse_trio_script(
      "# comment\n"
      "0,0 1,0 | 0,0 | 0,0 0,1 # a domino, a single, an upright domino\n"
      "\n"
      "0,0 | 0,0\n"
      "0,0 | 8,0 | 0,0\n"
      "0,0 | 1;0 | 0,0\n");
  ASSERT_EQ(script.trios.size(), 1u);
  EXPECT_EQ(script.trios[0][0], (board::Shape{{0, 0}, {1, 0}}));
  EXPECT_EQ(script.trios[0][2], (board::Shape{{0, 0}, {0, 1}}));
  ASSERT_EQ(script.errors.size(), 3u);
  EXPECT_EQ(script.errors[0].rfind("line 4:", 0), 0u);
  EXPECT_EQ(script.errors[2].rfind("line 6:", 0), 0u);
  EXPECT_FALSE(parse_trio_script("# nothing\n").errors.empty());
  // Dealt in order, then from the start again.
  game::TrioSource deal = trio_source(parse_trio_script("0,0 | 0,0 | 0,0\n0,0 1,0 | 0,0 | 0,0\n").trios);
  // First pieces of 1, 2, then 1 cells show the third call back at the first trio.
  EXPECT_EQ(deal({})[0].size(), 1u);
  EXPECT_EQ(deal({})[0].size(), 2u);
  EXPECT_EQ(deal({})[0].size(), 1u);
}

}  // namespace
}  // namespace tool
