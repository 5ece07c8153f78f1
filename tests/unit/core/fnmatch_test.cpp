// Wildcard matching of single names: classes, ranges, negation, escapes and
// the pathname and period options.
#include <gtest/gtest.h>

#include "core/fnmatch.h"

namespace core {
namespace {

// Rows with the same pattern and text but different flags isolate one option: "*" matches "a/b"
// with flags 0 but not with fnm_pathname, and "*" matches ".hidden" with 0 but not with
// fnm_period.
TEST(Fnmatch, Table) {
  struct Case {
    const char* pattern;
    const char* text;
    int flags;
    bool want;
  };
  const int path = fnm_pathname;
  const int period = fnm_period;
  // The compiler halves the backslashes: "\\*" is the two characters \*, a quoted star. "a\\" ends
  // in a lone backslash, which stands for itself.
  const Case cases[] = {
      {"", "", 0, true},
      {"", "a", 0, false},
      {"abc", "abc", 0, true},
      {"abc", "abd", 0, false},
      {"*", "", 0, true},
      {"*", "anything", 0, true},
      {"*.c", "main.c", 0, true},
      {"*.c", "main.h", 0, false},
      {"a*b*c", "axxbyyc", 0, true},
      {"a*b*c", "axxbyy", 0, false},
      {"*a*a*a", "aaaaaaaaab", 0, false},
      {"?", "x", 0, true},
      {"?", "", 0, false},
      {"??", "x", 0, false},
      {"[abc]", "b", 0, true},
      {"[abc]", "d", 0, false},
      {"[a-c]x", "bx", 0, true},
      {"[a-c]x", "dx", 0, false},
      {"[!a-c]", "d", 0, true},
      {"[!a-c]", "a", 0, false},
      {"[^a-c]", "d", 0, true},
      {"[]]", "]", 0, true},
      {"[!]]", "]", 0, false},
      {"[a-]", "-", 0, true},
      {"[[:digit:]]x", "7x", 0, true},
      {"[[:alpha:]]", "7", 0, false},
      {"[[:upper:][:digit:]]", "Q", 0, true},
      {"[[:space:]]", " ", 0, true},
      {"[abc", "[abc", 0, true},  // no closing bracket: an ordinary '['
      {"[abc", "a", 0, false},
      {"\\*", "*", 0, true},
      {"\\*", "x", 0, false},
      {"\\[a]", "[a]", 0, true},
      {"[\\]]", "]", 0, true},
      {"a\\", "a\\", 0, true},
      {"\\*", "\\x", fnm_no_escape, true},
      {"\\a", "\\a", fnm_no_escape, true},
      {"*", "a/b", 0, true},
      {"*", "a/b", path, false},
      {"a?b", "a/b", path, false},
      {"a[/]b", "a/b", path, false},
      {"a/*", "a/b", path, true},
      {"*/*.c", "src/main.c", path, true},
      {"*/*.c", "src/x/main.c", path, false},
      {"*", ".hidden", period, false},
      {"?hidden", ".hidden", period, false},
      {"[.]hidden", ".hidden", period, false},
      {".*", ".hidden", period, true},
      {"*", ".hidden", 0, true},
      {"a*", "a.b", period, true},
      {"*/*", "a/.b", path | period, false},
      {"*/.*", "a/.b", path | period, true},
      {"*", "a/.b", period, true},  // without pathname only the very first '.' is leading
  };
  for (const Case& c : cases) {
    // The trace is what identifies a failing row, since the loop goes on after a mismatch.
    SCOPED_TRACE(testing::Message() << c.pattern << " ~ " << c.text << " flags " << c.flags);
    EXPECT_EQ(c.want ? fnm_match : fnm_no_match, fnmatch(c.pattern, c.text, c.flags));
  }
}

}  // namespace
}  // namespace core
