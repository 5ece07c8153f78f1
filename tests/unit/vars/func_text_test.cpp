// The text and word functions: subst, patsubst, strip, findstring, filter,
// filter-out, sort, word, wordlist, words, firstword and lastword.
#include <string>

#include "expand_fixture.h"
#include "run/messages.h"

namespace {

using expand_test::ExpandFixture;

struct Case {
  const char* text;
  const char* want;
};

class FuncTextTest : public ExpandFixture {
 protected:
  void check(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(cases[i].text);
      EXPECT_EQ(cases[i].want, expand(cases[i].text));
    }
  }
};

TEST_F(FuncTextTest, SubstFindstringStrip) {
  set("nl", "a\n b \t\v\f\r c ");
  set("sp", " ");
  const Case cases[] = {
      {"$(subst a,b,abcabc)", "bbcbbc"},   {"$(subst aa,x,aaa)", "xa"},  // left to right, no overlap
      {"$(subst ,X,abc)", "abcX"},         {"$(subst a,,banana)", "bnn"},
      {"$(subst a,b,c,d)", "c,d"},  // the third argument keeps its commas
      {"$(subst $(sp),-, a b )", "-a-b-"}, {"$(findstring an,banana)", "an"},
      {"$(findstring x,banana)", ""},      {"$(findstring ,banana)", ""},
      {"$(strip $(nl))", "a b c"},         {"$(strip )", ""},
      {"[$(strip   a   b  )]", "[a b]"},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncTextTest, Patsubst) {
  const Case cases[] = {
      {"$(patsubst %.c,%.o,a.c b.h)", "a.o b.h"},
      {"$(patsubst %.c,,a.c b.c)", ""},
      {"$(patsubst %.c,,a.c x b.c)", "x"},
      {"$(patsubst a,x,a ab a)", "x ab x"},
      {"$(patsubst a,x,a\tb  a)", "x\tb  x"},  // whole words only; spacing kept
      {"$(patsubst %,[%],a  b)", "[a] [b]"},
      {"$(patsubst %.c,%,a.c)", "a"},
      {"$(patsubst a%b,<%>,ab axb)", "<> <x>"},
      {"$(patsubst \\%.c,x,%.c a.c)", "x a.c"},  // \% is a literal %
      {"$(patsubst %.c,\\%%,a.c)", "%a"},
      {"$(patsubst \\\\%.c,<%>,\\a.c)", "<a>"},  // \\% is a backslash and a real %
      {"$(patsubst %.c,%.o,)", ""},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncTextTest, FilterAndFilterOut) {
  const Case cases[] = {
      {"$(filter %.c a,a b.c b)", "a b.c"},
      {"$(filter %,x)", "x"},
      {"$(filter-out a a,a a b)", "b"},
      {"$(filter a%,a ab ba)", "a ab"},
      {"$(filter %a%,xa% a)", "xa%"},  // only the first % is special
      {"$(filter \\%,% a)", "%"},
      {"$(filter ,a b)", ""},
      {"$(filter-out ,a  b)", "a b"},
      {"$(filter a b,)", ""},
      {"$(filter-out %.o,a.o b.c  c.o d)", "b.c d"},
      {"$(filter ab%ba,aba abba)", "abba"},  // prefix and suffix may not overlap
  };
  check(cases, std::size(cases));
}

TEST_F(FuncTextTest, FilterWithManyLiteralPatternsMatchesLikeTheSimpleWay) {
  // Enough words and patterns to use the hash table; duplicates stay.
  set("words", "a b c a d e f g h b x.c y.c");
  const Case cases[] = {
      {"$(filter b a %.c,$(words))", "a b a b x.c y.c"},
      {"$(filter-out b a %.c,$(words))", "c d e f g h"},
      {"$(filter z q,$(words))", ""},
      {"$(filter-out z q,$(words))", "a b c a d e f g h b x.c y.c"},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncTextTest, LongListsStayLinear) {
  // 100,000 words and 100,000 literal patterns: quadratic work would time out.
  std::string words;
  for (int i = 0; i < 100000; ++i) words += "w" + std::to_string(i) + " ";
  set("W", words.c_str(), true);
  EXPECT_EQ("100000", expand("$(words $(filter $(W),$(W)))"));
  EXPECT_EQ("", expand("$(filter-out $(W),$(W))"));
  EXPECT_EQ("100000", expand("$(words $(patsubst w%,x%.o,$(W)))"));
  EXPECT_EQ("w99999.o", expand("$(lastword $(patsubst %,%.o,$(W)))"));
}

TEST_F(FuncTextTest, Sort) {
  const Case cases[] = {
      {"$(sort b a b)", "a b"},
      {"$(sort  c\tb  a )", "a b c"},
      {"$(sort B a A b)", "A B a b"},
      {"$(sort ab a abc a)", "a ab abc"},
      {"$(sort \xe9 a)", "\xe9 a"},         // a first byte above 127 counts as negative
      {"$(sort a\xe9 a\x41)", "aA a\xe9"},  // later bytes compare unsigned
      {"$(sort )", ""},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncTextTest, WordsAndFriends) {
  set("nl", "a\nb c");
  const Case cases[] = {
      {"$(word 2,a b c)", "b"},
      {"$(word 4,a b c)", ""},
      {"$(word  1 ,a b)", "a"},
      {"$(word 02,a b)", "b"},
      {"$(word 99999999999999999999,a b)", ""},  // saturates: past every word
      {"$(wordlist 2,3,a  b   c d)", "b   c"},
      {"$(wordlist 3,2,a b c)", ""},
      {"$(wordlist 2,2,a b c)", "b"},
      {"$(wordlist 2,99,a b\tc)", "b\tc"},
      {"$(wordlist 4,5,a b c)", ""},
      {"$(wordlist 1,99999999999999999999,a b)", "a b"},
      {"$(wordlist 99999999999999999999,1,a b)", ""},
      {"$(words a  b\tc)", "3"},
      {"$(words )", "0"},
      {"$(words $(nl))", "2"},  // a newline does not separate words
      {"$(firstword  a b)", "a"},
      {"$(firstword )", ""},
      {"$(lastword a b )", "b"},
      {"$(lastword )", ""},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncTextTest, LastwordAndWordSplitAtSpacesAndTabsOnly) {
  // Blanks at both ends, tabs between, and newlines, which belong to words;
  // each list given as text and as a simple variable (read in place) alike.
  struct ListCase {
    const char* list;
    const char* last;
    const char* first;
    const char* second;
  };
  const ListCase lists[] = {
      {"  a b", "b", "a", "b"},      {"a b \t ", "b", "a", "b"},
      {"\t a\tb\t", "b", "a", "b"},  {"a\nb c\n", "c\n", "a\nb", "c\n"},
      {"\na \n", "\n", "\na", "\n"}, {"one", "one", "one", ""},
      {" \t ", "", "", ""},
  };
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.list);
    set("L", c.list, true);
    set("R", "$(L)");
    for (const char* ref : {"$(L)", "${L}", "$(R)", " $(L)"}) {
      SCOPED_TRACE(ref);
      EXPECT_EQ(c.last, expand(("$(lastword " + std::string(ref) + ")").c_str()));
      EXPECT_EQ(c.first, expand(("$(word 1," + std::string(ref) + ")").c_str()));
      EXPECT_EQ(c.second, expand(("$(word 2," + std::string(ref) + ")").c_str()));
      EXPECT_EQ(c.first, expand(("$(firstword " + std::string(ref) + ")").c_str()));
    }
  }
  // A reference that is not the whole argument, or names no simple variable.
  set("L", "a b", true);
  const Case cases[] = {
      {"$(lastword $(L) c)", "c"},   {"$(lastword $(L:b=d))", "d"}, {"$(lastword $(undefined))", ""},
      {"$(wordlist 2,3,$(L))", "b"}, {"$(words $(L))", "2"},
  };
  check(cases, std::size(cases));
}

// A list grown by += keeps its length for the next append and for lastword;
// a plain assignment drops it.
TEST_F(FuncTextTest, LastwordOfAListGrownInPlace) {
  auto append = [](const char* name, const char* text) {
    vars::assign_var(nullptr, name, text, vars::origin_file, vars::flavor_append, false);
  };
  set("L", "a", true);
  for (const char* word : {"b", "c", "d"}) append("L", word);
  EXPECT_EQ("d", expand("$(lastword $(L))"));
  EXPECT_EQ("a b c d", expand("$(L)"));
  vars::assign_var(nullptr, "L", "x", vars::origin_file, vars::flavor_simple, false);
  EXPECT_EQ("x", expand("$(lastword $(L))"));
  append("L", "yy");
  EXPECT_EQ("x yy", expand("$(L)"));
  EXPECT_EQ("yy", expand("$(lastword $(L))"));
}

TEST_F(FuncTextTest, BadWordIndexesAreFatal) {
  static const run::source_loc line{"Makefile", 3};
  vars::reading_location = &line;
  const Case cases[] = {
      {"$(word x,a)",
       "^Makefile:3: \\*\\*\\* non-numeric first argument to 'word' function: 'x'\\.  Stop\\.\n$"},
      {"$(word ,a)", "non-numeric first argument to 'word' function: ''"},
      {"$(word -1,a)", "non-numeric first argument to 'word' function: '-1'"},
      {"$(word 1 2,a)", "non-numeric first argument to 'word' function: '1 2'"},
      {"$(word 0,a)",
       "^Makefile:3: \\*\\*\\* first argument to 'word' function must be greater than 0\\.  Stop"},
      {"$(word 00,a)", "first argument to 'word' function must be greater than 0"},
      {"$(wordlist x,1,a)", "non-numeric first argument to 'wordlist' function: 'x'"},
      {"$(wordlist 1,y,a)", "non-numeric second argument to 'wordlist' function: 'y'"},
      {"$(wordlist 0,1,a)",
       "^Makefile:3: \\*\\*\\* invalid first argument to 'wordlist' function: '0'\\.  Stop"},
      {"$(word 1)", "insufficient number of arguments \\(1\\) to function 'word'"},
      {"$(wordlist 1,2)", "insufficient number of arguments \\(2\\) to function 'wordlist'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EXIT(expand(c.text), ::testing::ExitedWithCode(2), c.want);
  }
}

}  // namespace
