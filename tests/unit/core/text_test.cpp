// Text helpers and the character class map.
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/char_class.h"

namespace core {
namespace {

// Reduces a comparison result to -1, 0 or 1, so the cases below pin only its direction and not its
// size.
int sign(int value) { return (value > 0) - (value < 0); }

TEST(Text, CompareForSort) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  };
  // In "a\x80" against "ab" the first bytes tie, so the second ones decide as unsigned values: 128
  // is above 98 ('b'), giving 1. A hex escape swallows every hex digit after it, so text placed
  // behind one must start with some other character, as 'x' and 'z' do here.
  const Case cases[] = {
      {"a", "b", -1},           {"b", "a", 1}, {"abc", "abc", 0},
      {"ab", "abc", -1},        {"", "a", -1}, {"\x80x", "a", -1},  // first bytes signed: 0x80 is -128
      {"a\x80", "ab", 1},                                           // then unsigned: 0x80 after 'b'
      {"\xc3\xa9", "\xc3z", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(c.want, sign(compare_for_sort(c.a, c.b)));
  }
}

TEST(Text, NextWordSplitsAtSpacesAndTabs) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  const Case cases[] = {{"", {}},
                        {" \t ", {}},
                        {"one", {"one"}},
                        {"  foo\tbar  ", {"foo", "bar"}},
                        {"a\nb c", {"a\nb", "c"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> words;
    const char* cursor = c.text;
    size_t length = 0;
    while (const char* word = next_word(&cursor, &length)) {
      // The cursor has to stop on the blank that ended the word, not beyond it: after "a\nb" in
      // the last case, one step further would already be at 'c'.
      EXPECT_TRUE(*cursor == '\0' || is_blank(*cursor));
      // The word points into the text and has no terminator of its own, so the length must be used
      // to cut it out.
      words.emplace_back(word, length);
    }
    EXPECT_EQ(c.words, words);
  }
}

TEST(Text, ConcatSkipsNullAndEmptyAndGrows) {
  // The count covers each argument passed, including the null and the empty one.
  EXPECT_STREQ("abc", concat_strings(4, "a", nullptr, "", "bc"));
  EXPECT_STREQ("", concat_strings(2, "", nullptr));
  // The joined text is 500 + 1 + 500 = 1001 characters, far longer than the other results here.
  std::string long_text(500, 'x');
  EXPECT_EQ(long_text + "/" + long_text,
            std::string(concat_strings(3, long_text.c_str(), "/", long_text.c_str())));
  EXPECT_STREQ("lib(m.o)", concat_strings(4, "lib", "(", "m.o", ")"));
}

TEST(Text, SmallScanners) {
  const char* text = "abcabc";
  // The limit is exclusive: 'c' sits at index 2, so it is missed with text + 2 and found with text
  // + 3. A limit equal to the start is an empty range, even though text[0] is the 'a' asked for.
  EXPECT_EQ(nullptr, find_char_before(text, 'c', text + 2));
  EXPECT_EQ(text + 2, find_char_before(text, 'c', text + 3));
  EXPECT_EQ(nullptr, find_char_before(text, 'a', text));
  EXPECT_STREQ("x y", skip_blanks(" \t x y"));
  EXPECT_STREQ(" y", word_end("x y"));
  EXPECT_EQ(0, compare_ci_prefix("ABC", "abd", 2));
  // With three characters 'c' meets 'd', so the result is negative. The next call allows five
  // characters but both strings end after two, and the comparison stops there as equal.
  EXPECT_GT(0, compare_ci_prefix("ABC", "abd", 3));
  EXPECT_EQ(0, compare_ci_prefix("Ab", "aB", 5));
}

TEST(CharClass, MapBits) {
  // The map is filled at run time, so it must be built before the first look-up.
  build_char_class_map();
  struct Case {
    int c;
    uint16_t want;
  };
  const Case cases[] = {
      {'\0', cc_nul},
      {' ', cc_blank | cc_space},
      {'\t', cc_blank | cc_space},
      {'\n', cc_space},
      {'\v', cc_space},
      {'\f', cc_space},
      {'\r', cc_space},
      {'#', cc_comment},
      {';', cc_semicolon},
      {'=', cc_equals},
      {':', cc_colon},
      {'%', cc_percent},
      {'|', cc_bar},
      {'.', cc_dot | cc_fn_name},
      {',', cc_comma},
      {'$', cc_dollar},
      {'/', cc_dir_sep},
      {'\\', cc_dir_sep},
      {'a', cc_fn_name},
      {'Z', cc_fn_name},
      {'7', cc_fn_name},
      {'-', cc_fn_name},
      {'_', cc_fn_name},
      {'(', 0},
      {'+', 0},
      {0x80, 0},
      {0xff, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(c.want, char_class_map[c.c]);
  }
  // Covers all 256 entries, not just the listed ones: bits 0x0800 and 0x1000 must be clear in
  // each.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(0, char_class_map[c] & 0x1800) << c;
}

}  // namespace
}  // namespace core
