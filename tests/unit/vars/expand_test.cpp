// The expansion loop and references: $$, $X, both brackets, computed names,
// substitution references, empty and undefined variables, unterminated
// references, self-reference and the nesting limit.
#include <string>

#include "expand_fixture.h"
#include "run/messages.h"

namespace {

using expand_test::ExpandFixture;

class ExpandTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    set("a", "A");
    set("x", "a.c b.c c.h");
    set("n", "x1");
    set("x1", "1");
    set("empty", "");
    set("r", "$(a)$(a)");
    set("dollar", "$$");
    set("s", "$(a)", true);
    set("a:b", "colon");
    set("subst", "S");
    set("infoQ", "yes");
    set("q", "Q");
    set("spaced", "  p.c   q.c  ");
    set("pct", "a%b x");
    set("mixed", "a.c b.h c.c");
  }
};

TEST_F(ExpandTest, Table) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a$$b", "a$b"},
      {"trail$", "trail"},
      {"$ab", "Ab"},
      {"$(a)", "A"},
      {"${a}", "A"},
      {"<$(a)|${a}>", "<A|A>"},
      {"x$ y", "xy"},  // the one-character variable " " is undefined
      {"$(empty)x", "x"},
      {"$(undefined)", ""},
      {"$(abc def)", ""},    // no function abc: the variable "abc def"
      {"$(subst)", "S"},     // no blank after the name: a variable
      {"$(info$q)", "yes"},  // the name continues: the variable infoQ
      {"$(a:b)", "colon"},   // no = after the colon: the variable a:b
      {"$($(n))", "1"},
      {"${$(n)}", "1"},
      {"$(x$(empty)1)", "1"},
      {"$(r)", "AA"},
      {"$(dollar)", "$"},
      {"$(s)", "$(a)"},  // a simple value is not expanded again
      {"$(x:.c=.o)", "a.o b.o c.h"},
      {"$(x:%.c=%.o)", "a.o b.o c.h"},
      {"$(x:=_y)", "a.c_y b.c_y c.h_y"},
      {"$(x:a.%=z.%)", "z.c b.c c.h"},
      {"$(x:%.c=)", "c.h"},  // matching words with empty output leave no gap
      {"$(mixed:%.c=%)", "a b.h c"},
      {"$(mixed:.c=)", "a b.h c"},
      {"$(spaced:%=<%>)", "<p.c> <q.c>"},
      {"$(pct:a\\%b=y)", "y x"},  // \% is a literal %: the pattern acts as %a%b
      {"$(x:.c=.o=)", "a.o= b.o= c.h"},
      {"$(empty:a=b)", ""},
      {"$(undefined:a=b)", ""},
      {"$(r:A=B)", "AB"},        // a suffix rule: only the final A of the word AA
      {"pre$($(a)tail", "pre"},  // unbalanced: nothing after it is scanned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, expand(c.text));
  }
}

TEST_F(ExpandTest, LengthBoundedExpansionStopsAtItsEnd) {
  const char* text = "$(a)$(a) and more";
  char* result = vars::expand_range(text, text + 4);
  EXPECT_STREQ("A", result);
  std::free(result);
  result = vars::expand_range(text, text);
  EXPECT_STREQ("", result);
  std::free(result);
  result = vars::expand_range(text, nullptr);
  EXPECT_STREQ("AA and more", result);
  std::free(result);
}

TEST_F(ExpandTest, UnterminatedReferenceIsFatal) {
  static const run::source_loc line{"Makefile", 4};
  vars::reading_location = &line;
  const char* cases[] = {"$(abc", "${abc", "$(abc}", "x $(a)$(b"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EXIT(expand(text), ::testing::ExitedWithCode(2),
                "^Makefile:4: \\*\\*\\* unterminated variable reference\\.  Stop\\.\n$");
  }
}

TEST_F(ExpandTest, SelfReferenceIsFatalAtTheDefinition) {
  static const run::source_loc defined{"rules.mk", 12};
  static const run::source_loc line{"Makefile", 3};
  set("X", "a $(Y)", false, &defined);
  set("Y", "$(X)", false, &defined);
  vars::reading_location = &line;
  EXPECT_EXIT(expand("$(X)"), ::testing::ExitedWithCode(2),
              "^rules.mk:12: \\*\\*\\* Recursive variable 'X' references itself "
              "\\(eventually\\)\\.  Stop\\.\n$");
}

TEST_F(ExpandTest, ReentryAllowanceSuppressesTheRecursionError) {
  vars::var_record* self = set("SELF", "x$(SELF)");
  self->reentry_allowance = vars::reentry_allowance_max;
  // As inside a call of a user function that never stops: the nesting
  // limit, not the recursion check, ends it.
  EXPECT_EXIT(expand("$(SELF)"), ::testing::ExitedWithCode(2), "expansion nested too deeply");
}

TEST_F(ExpandTest, ExhaustedAllowanceIsRecursion) {
  vars::var_record* self = set("SELF", "x$(SELF)");
  self->reentry_allowance = 2;
  EXPECT_EXIT(expand("$(SELF)"), ::testing::ExitedWithCode(2), "Recursive variable 'SELF' references itself");
}

TEST_F(ExpandTest, SameVariableTwiceInARowIsNoRecursion) {
  set("twice", "$(a) $(a)");
  set("outer", "$(twice)-$(twice)");
  EXPECT_EQ("A A-A A", expand("$(outer)"));
}

TEST_F(ExpandTest, DeepVariableChainEndsInTheNestingError) {
  const int levels = 100000;
  std::string name, value;
  set("V0", "bottom");
  static const run::source_loc defined{"deep.mk", 1};
  for (int i = 1; i <= levels; ++i) {
    name = "V" + std::to_string(i);
    value = "$(V" + std::to_string(i - 1) + ")";
    set(name.c_str(), value.c_str(), false, &defined);
  }
  EXPECT_EXIT(expand("$(V100000)"), ::testing::ExitedWithCode(2),
              "^deep.mk:1: \\*\\*\\* expansion nested too deeply \\(more than 5000 levels\\)\\.  "
              "Stop\\.\n$");
}

TEST_F(ExpandTest, DeepComputedNameEndsInTheNestingError) {
  const int levels = 10000;
  std::string text;
  for (int i = 0; i < levels; ++i) text += "$(";
  text += "a";
  text.append(levels, ')');
  static const run::source_loc line{"Makefile", 9};
  vars::reading_location = &line;
  EXPECT_EXIT(expand(text.c_str()), ::testing::ExitedWithCode(2),
              "^Makefile:9: \\*\\*\\* expansion nested too deeply");
}

TEST_F(ExpandTest, NestingBelowTheLimitWorks) {
  std::string name, value;
  set("W0", "bottom");
  for (int i = 1; i <= 1000; ++i) {
    name = "W" + std::to_string(i);
    value = "$(W" + std::to_string(i - 1) + ")";
    set(name.c_str(), value.c_str());
  }
  EXPECT_EQ("bottom", expand("$(W1000)"));
}

TEST_F(ExpandTest, LongNamesAndValues) {
  std::string name(100000, 'n');
  std::string value(1000000, 'v');
  set(name.c_str(), value.c_str());
  std::string text = "<$(" + name + ")>";
  EXPECT_EQ("<" + value + ">", expand(text.c_str()));
}

}  // namespace
