// The words of a rule line before expansion: operators, and name words that
// keep references, escaped colons and (where names have them) drive letters.
#include <gtest/gtest.h>

#include <string>

#include "core/char_class.h"
#include "platform/drive_letters.h"
#include "read/rule_line_internal.h"

namespace reader {
namespace {

// Splits rule lines with next_rule_word and compares the result with tables. kind_name and
// words_of turn the words into one string, so a failing row shows the whole split at once. The
// scanner is called again from the end of the word it just returned, so position is all that
// words_of carries from one call to the next. Both tests build the character class map before
// scanning.
const char* kind_name(rule_word_kind kind) {
  switch (kind) {
    case rule_word_end:
      return "end";
    case rule_word_colon:
      return "colon";
    case rule_word_double_colon:
      return "double colon";
    case rule_word_semicolon:
      return "semicolon";
    case rule_word_assign:
      return "assign";
    case rule_word_name:
      return "name";
  }
  // The switch has no default, so a compiler can warn about a kind without a name; only a value
  // outside the enumeration gets here.
  return "?";
}

// "kind:text" of every word of `line`, joined by " | ".
std::string words_of(const char* line) {
  std::string result;
  for (const char* p = line;;) {
    rule_word word = next_rule_word(p);
    if (!result.empty()) result += " | ";
    result += kind_name(word.kind);
    // The one way out of the loop; the end word is written without text.
    if (word.kind == rule_word_end) return result;
    result += ':';
    result.append(word.start, word.length);
    // Blanks before a word are skipped through word.start. A word other than the end must have a
    // length above zero, or the loop would not advance.
    p = word.start + word.length;
  }
}

TEST(RuleWords, Table) {
  core::build_char_class_map();
  struct Case {
    const char* line;
    const char* want;
  };
  const Case cases[] = {
      {"", "end"},
      {" \t ", "end"},
      {"a b: c", "name:a | name:b | colon:: | name:c | end"},
      {"a::b", "name:a | double colon::: | name:b | end"},
      {"a:=b", "name:a | assign::= | name:b | end"},
      {"a::=b", "name:a | double colon::: | assign:= | name:b | end"},
      {"a = b", "name:a | assign:= | name:b | end"},
      {"a+=b a?=b a!=b",
       "name:a | assign:+= | name:b | name:a | assign:?= | name:b | name:a! | assign:= | name:b | end"},
      {"a+b ?x", "name:a+b | name:?x | end"},
      {"; x", "semicolon:; | name:x | end"},
      {"$(a:.c=.o): x", "name:$(a:.c=.o) | colon:: | name:x | end"},
      {"${a:b} $(f (x) y):", "name:${a:b} | name:$(f (x) y) | colon:: | end"},
      {"$(a ${b:c} ):", "name:$(a ${b:c} ) | colon:: | end"},
      {"$:x y", "name:$:x | name:y | end"},
      {"a$", "name:a$ | end"},
      {"$(open", "name:$(open | end"},
      {"a\\:b: c", "name:a\\:b | colon:: | name:c | end"},
      {"a\\=b\\;c\\\\: d", "name:a\\=b\\;c\\\\ | colon:: | name:d | end"},
      {"a\\ b", "name:a\\ | name:b | end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.want, words_of(c.line));
  }
}

TEST(RuleWords, DriveLetters) {
  core::build_char_class_map();
  const bool drives = platform::has_drive_letters();
  struct Case {
    const char* line;
    const char* with_drives;
    const char* without;
  };
  // A drive is a single letter, a colon and a slash or backslash, also right after an opening
  // parenthesis. The last three rows miss one of these (two letters, a digit, no slash), so they
  // split alike on both kinds of platform.
  const Case cases[] = {
      {"C:/dir/x.o: y", "name:C:/dir/x.o | colon:: | name:y | end",
       "name:C | colon:: | name:/dir/x.o | colon:: | name:y | end"},
      {"c:\\x: y", "name:c:\\x | colon:: | name:y | end",
       "name:c | colon:: | name:\\x | colon:: | name:y | end"},
      {"lib(C:/x.o):", "name:lib(C:/x.o) | colon:: | end", "name:lib(C | colon:: | name:/x.o) | colon:: | end"},
      {"ab:/x", "name:ab | colon:: | name:/x | end", "name:ab | colon:: | name:/x | end"},
      {"1:/x", "name:1 | colon:: | name:/x | end", "name:1 | colon:: | name:/x | end"},
      {"C:x", "name:C | colon:: | name:x | end", "name:C | colon:: | name:x | end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(drives ? c.with_drives : c.without, words_of(c.line));
  }
}

}  // namespace
}  // namespace reader
