// Splitting recipe text into command lines and their flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/recipe.h"
#include "graph/rule_switches.h"

namespace graph {
namespace {

// Runs split_recipe on literal recipes and compares the resulting lines and flag bits with tables
// of expected values. split() copies the recipe's arrays into vectors, so the cases compare by
// value. The tests cover line ends, then flags, then the mode in which one shell gets the whole
// text.
struct split_result {
  std::vector<std::string> lines;
  std::vector<int> modes;
  bool recursive;
};

split_result split(const char* text, bool one_shell = false) {
  // The switch is global, so it goes back to false after the split.
  graph::single_shell_recipes = one_shell;
  recipe made;
  made.text = const_cast<char*>(text);
  split_recipe(&made);
  graph::single_shell_recipes = false;
  split_result result{{}, {}, made.has_recursive_line};
  for (unsigned i = 0; i < made.line_count; ++i) {
    result.lines.emplace_back(made.cmd_lines[i]);
    result.modes.push_back(made.line_modes[i]);
  }
  return result;
}

TEST(SplitRecipe, LinesAndEscapedNewlines) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"one \\\ntwo\n", {"one \\\ntwo"}},
      {"one \\\\\ntwo\n", {"one \\\\", "two"}},
  };
  // One backslash before a newline joins the lines and stays in the text with the newline; two are
  // an escaped backslash, so the line ends there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.lines, split(c.text).lines);
  }
}

TEST(SplitRecipe, FlagsOfEachLine) {
  // A mention of $(MAKE) marks its line recursive without a + prefix, while $(MAKEFLAGS) must not
  // match. Blanks between prefix characters are skipped, so "-\t@y" has both flags.
  split_result result = split("@-+x\n echo $(MAKE) -C d\nls $(MAKEFLAGS)\n-\t@y\n");
  EXPECT_EQ((std::vector<int>{line_silent | line_ignore_errors | line_recursive, line_recursive, 0,
                              line_ignore_errors | line_silent}),
            result.modes);
  EXPECT_TRUE(result.recursive);
  EXPECT_FALSE(split("echo ${MAKEFILE}\n").recursive);
  EXPECT_TRUE(split("echo ${MAKE}\n").recursive);
}

TEST(SplitRecipe, OneShellKeepsTheWholeText) {
  // Only the first line's prefix counts: the - before b adds no flag.
  split_result result = split("@a\n-b\nc\n", true);
  EXPECT_EQ(std::vector<std::string>{"@a\n-b\nc"}, result.lines);
  EXPECT_EQ(std::vector<int>{line_silent}, result.modes);
}

}  // namespace
}  // namespace graph
