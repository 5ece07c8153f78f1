// Continuation joining, backslash quoting and comment cutting.
#include <gtest/gtest.h>

#include <string>

#include "core/char_class.h"
#include "core/unquote.h"
#include "read/line_text_internal.h"
#include "read/posix_mode.h"

namespace reader {
namespace {

// Runs the in-place line editors over tables: joining of continued lines, comment removal and the
// search for an unquoted character. The functions shorten the text inside a std::string copy
// without changing its size, so results are read through c_str() up to the new end. For the same
// reason joined() does not return its copy directly. It also sets the global posix_mode for one
// call and then clears it.
std::string joined(const char* text, bool posix = false) {
  std::string copy = text;
  posix_mode = posix;
  join_continued_lines(copy.data());
  posix_mode = false;
  return copy.c_str();
}

TEST(ReaderLineText, JoinContinuedLines) {
  struct Case {
    const char* line;
    bool posix;
    const char* want;
  };
  // By default the blanks on both sides of the backslash-newline shrink to one; in POSIX mode the
  // blank before it is kept and another is added, giving two. Only an odd run of backslashes
  // joins.
  const Case cases[] = {
      {"a = 1 \\\n   2", false, "a = 1 2"},
      {"a = 1 \\\n   2", true, "a = 1  2"},
      {"a = 1\\\n2", false, "a = 1 2"},
      {"a\t \\\n\t b \\\n c", false, "a b c"},
      {"a \\\\\nb", false, "a \\\nb"},     // even: the newline stays, half the backslashes
      {"a \\\\\\\n  b", false, "a \\ b"},  // odd run of three: one stays, blanks after dropped
      {"a \\\\\\\\\nb", false, "a \\\\\nb"},
      {"no newline \\ here", false, "no newline \\ here"},
      {"\\\nx", false, " x"},
      {"a\\\n", false, "a "},
      {"", false, ""},
  };
  core::build_char_class_map();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.want, joined(c.line, c.posix));
  }
}

TEST(ReaderLineText, StripComment) {
  struct Case {
    const char* line;
    const char* want;
  };
  // Backslashes before "#" are halved. Two leave one and the comment starts; three leave one and
  // the "#" becomes ordinary text.
  const Case cases[] = {
      {"x = a # b", "x = a "},
      {"x = a \\# b", "x = a # b"},
      {"x = a \\\\# b", "x = a \\"},
      {"x = a \\\\\\# b", "x = a \\# b"},
      {"x = $(f #) y", "x = $(f "},  // a comment starts even inside a reference
      {"#", ""},
      {"plain", "plain"},
      {"a\\b # c", "a\\b "},  // backslashes before other characters stay
  };
  core::build_char_class_map();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string copy = c.line;
    strip_comment(copy.data());
    EXPECT_EQ(c.want, std::string(copy.c_str()));
  }
}

TEST(ReaderLineText, ScanUnquoted) {
  struct Case {
    const char* text;
    uint16_t classes;
    const char* want_text;  // the text after unquoting
    int want_position;      // -1: not found
  };
  // Positions count in the text after unquoting: "a\;b;c" becomes "a;b;c" with the match at 3.
  // With cc_dollar a reference is stepped over, so "$(x;y);z" matches at 6 instead of 3, and an
  // unclosed "$(open;" hides the rest. In "${a(;}b;" only braces are balanced, so the stray
  // parenthesis does not matter.
  const Case cases[] = {
      {"a;b", core::cc_semicolon, "a;b", 1},
      {"a\\;b;c", core::cc_semicolon, "a;b;c", 3},
      {"$(x;y);z", core::cc_semicolon | core::cc_dollar, "$(x;y);z", 6},
      {"$(x;y);z", core::cc_semicolon, "$(x;y);z", 3},
      {"${a(;}b;", core::cc_semicolon | core::cc_dollar, "${a(;}b;", 7},
      {"$;a;", core::cc_semicolon | core::cc_dollar, "$;a;", 3},
      {"$(open;", core::cc_semicolon | core::cc_dollar, "$(open;", -1},
      {"a\\\\;b", core::cc_semicolon, "a\\;b", 2},
      {"abc", core::cc_semicolon, "abc", -1},
      {"a\\:b:c", core::cc_colon | core::cc_semicolon, "a:b:c", 3},
  };
  core::build_char_class_map();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string copy = c.text;
    char* found = core::scan_unquoted(copy.data(), c.classes);
    EXPECT_EQ(c.want_text, std::string(copy.c_str()));
    EXPECT_EQ(c.want_position, found ? static_cast<int>(found - copy.data()) : -1);
  }
}

}  // namespace
}  // namespace reader
