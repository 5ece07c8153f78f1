// The word substitution shared by substitution references and patsubst,
// and the unquoted-% finder it relies on.
#include <string>

#include "core/percent.h"
#include "expand_fixture.h"
#include "vars/subst_words_internal.h"

namespace {

using expand_test::ExpandFixture;

class ExpandSubstTest : public ExpandFixture {
 protected:
  // The patsubst rule over `text`, with both % found as patsubst finds them.
  static std::string patsubst(const char* pattern, const char* replacement, const char* text) {
    std::string p = pattern;
    std::string r = replacement;
    char* p_percent = core::percent_position(p.data());
    char* r_percent = core::percent_position(r.data());
    char* start = vars::buffer_start();
    char* end = vars::subst_words(start, text, p.c_str(), p_percent, r.c_str(), r_percent);
    return std::string(vars::output_buffer, static_cast<size_t>(end - vars::output_buffer));
  }
};

TEST_F(ExpandSubstTest, FindUnquotedPercent) {
  struct Case {
    const char* text;
    const char* unquoted;  // the text after unquoting
    long at;               // position of the real %, -1 for none
  };
  const Case cases[] = {
      {"a%b", "a%b", 1},     {"%", "%", 0},           {"abc", "abc", -1},
      {"a\\%b", "a%b", -1},  {"a\\\\%b", "a\\%b", 2}, {"a\\\\\\%b", "a\\%b", -1},
      {"\\%x%y", "%x%y", 2}, {"a\\b%", "a\\b%", 3},   {"", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    char* found = core::percent_position(text.data());
    EXPECT_STREQ(c.unquoted, text.c_str());
    EXPECT_EQ(c.at, found ? found - text.data() : -1);
  }
}

TEST_F(ExpandSubstTest, PatsubstRule) {
  struct Case {
    const char* pattern;
    const char* replacement;
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"%.c", "%.o", "a.c b.h", "a.o b.h"},
      {"%.c", "", "a.c b.c", ""},
      {"%.c", "", "x a.c b.c y", "x y"},
      {"a", "x", "a ab a", "x ab x"},
      {"a", "x", "  a\tba  a ", "  x\tba  x "},      // without % the white space stays
      {"%", "[%]", "  one\t two  ", "[one] [two]"},  // with % words are rejoined
      {"a%", "%", "a", ""},                          // an empty stem
      {"ab%ba", "<%>", "aba abba abxba", "aba <> <x>"},
      {"%.c", "no-stem", "a.c b", "no-stem b"},
      {"x%", "\\%%", "xy", "%y"},  // the replacement's \% is literal
      {"%", "%", "", ""},
      {"a\nb", "x", "a\nb c", "x c"},  // a newline is inside the word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " -> " + c.replacement + " on " + c.text);
    EXPECT_EQ(c.want, patsubst(c.pattern, c.replacement, c.text));
  }
}

}  // namespace
