// if, or, and, foreach, call, origin, flavor and value.
#include <string>

#include "../run/output_capture.h"
#include "expand_fixture.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/functions_internal.h"

namespace {

using expand_test::ExpandFixture;

// Runs the conditional, loop, call and variable-query functions through full expansions of
// makefile text. Most tests define variables first, then pass a table of Case rows to check, which
// expands the text of a row and compares the whole result, blanks included. The two tests about
// output capture the streams instead, because info and the undefined-variable warning show their
// effect there and not in the expansion.
struct Case {
  const char* text;
  const char* want;
};

class FuncControlTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    // Start from a known value: the Call test asserts that this global is back at 0 after its
    // calls.
    vars::call_arg_high = 0;
  }
  void check(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(cases[i].text);
      EXPECT_EQ(cases[i].want, expand(cases[i].text));
    }
  }
};

TEST_F(FuncControlTest, Conditionals) {
  set("empty", "");
  set("yes", "y");
  // Blanks around a condition are dropped, so the blank one in the first row is false, while a
  // chosen if branch keeps its own, as in " b ". or yields its first non-empty argument, and
  // yields its last once none is empty.
  const Case cases[] = {
      {"$(if  ,a,b)", "b"},
      {"$(if x,a,b)", "a"},
      {"$(if $(empty),a,b)", "b"},
      {"$(if $(empty),a)", ""},
      {"$(if $(yes),a, b )", "a"},
      {"$(if ,a, b )", " b "},
      {"$(if x,a,b,c)", "a"},
      {"$(if ,a,b,c)", "b,c"},  // the else part keeps its commas
      {"$(or ,, x)", "x"},
      {"$(or $(empty),$(yes),z)", "y"},
      {"$(or ,)", ""},
      {"$(and a,,b)", ""},
      {"$(and a, b ,c)", "c"},
      {"$(and $(yes),$(empty))", ""},
      {"[$(and a,b)]", "[b]"},
      {"$(if a,$(yes),$(undefined))", "y"},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncControlTest, Foreach) {
  set("x", "outer");
  set("list", "a b c");
  set("body", "<$(x)>");
  // Results are joined by one space even when they are empty: two words with an empty body give "
  // ". Inside the body x is an automatic simple variable; outside it is still the recursive one
  // set above.
  const Case cases[] = {
      {"$(foreach x,a b,[$(x)])", "[a] [b]"},
      {"$(foreach x,a b,)", " "},
      {"$(foreach x,,[$(x)])", ""},
      {"$(foreach x,$(list),$(body))", "<a> <b> <c>"},  // recursive values see the loop variable
      {"$(foreach x,a,$(x))$(x)", "aouter"},            // the outer x is untouched
      {"$(foreach x,a b,$(foreach y,1 2,$(x)$(y)))", "a1 a2 b1 b2"},
      {"$(foreach x,a  b\tc,$(x))", "a b c"},
      {"$(origin x)$(foreach x,a,$(origin x))", "fileautomatic"},
      {"$(flavor x)$(foreach x,a,$(flavor x))", "recursivesimple"},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncControlTest, LoopsOverManyWordsStayLinear) {
  // No time is measured here; quadratic work over 100,000 words would show as a test that takes
  // far too long.
  std::string words;
  for (int i = 0; i < 100000; ++i) words += std::to_string(i) + " ";
  set("W", words.c_str(), true);
  set("count", "$(words $(1)) $(lastword $(2))");
  EXPECT_EQ("100000", expand("$(words $(foreach w,$(W),x$(w)))"));
  EXPECT_EQ("100000 x99999", expand("$(call count,$(W),$(addprefix x,$(W)))"));
}

TEST_F(FuncControlTest, Call) {
  set("pair", "[$(1)|$(2)]");
  set("name", "$(0)");
  set("inner", "$(call pair,x)");
  set("outer", "$(call inner)$(3)");
  set("rev", "$(if $(1),$(call rev,$(wordlist 2,99,$(1))) $(firstword $(1)))");
  set("empty", "");
  // rev recurses on the tail and appends the first word: the empty list gives "", then "c" gives "
  // c", "b c" gives " c b" and the full list " c b a", hence the strip. In the last row $(1) is
  // empty both before and after the call, so arguments do not outlive it.
  const Case cases[] = {
      {"$(call pair,a,b)", "[a|b]"},
      {"$(call pair,a)", "[a|]"},
      {"$(call pair,a,b,c)", "[a|b]"},
      {"$(call  pair ,a,b)", "[a|b]"},
      {"$(call name)", "name"},
      {"$(call nosuch,a)", ""},
      {"$(call empty,a)", ""},
      {"$(call ,a)", ""},
      {"$(call outer,A,B,C)", "[x|]C"},  // the inner call sees the outer's 2 as empty
      {"$(strip $(call rev,a b c))", "c b a"},
      {"$(call subst,a,b,banana)", "bbnbnb"},  // a function name runs the function
      {"$(1)$(call pair,a,b)$(1)", "[a|b]"},
  };
  check(cases, std::size(cases));
  EXPECT_EQ(0u, vars::call_arg_high);
}

TEST_F(FuncControlTest, CallPassesNoArgumentsToAFunctionWithNone) {
  output_test::reset_output_state();
  output_test::capture_streams streams;
  // The second call passes no argument at all, so info prints nothing, not even the newline that
  // an empty argument would produce.
  EXPECT_EQ("", expand("$(call info,hi)$(call info)"));
  EXPECT_EQ("hi\n", streams.out());
}

TEST_F(FuncControlTest, CallWarnsAboutAnUndefinedName) {
  // Static, so that the pointer left in vars::reading_location stays valid after the test body
  // ends.
  static const run::source_loc line{"Makefile", 7};
  vars::reading_location = &line;
  run::settings.warn_undefined = true;
  output_test::reset_output_state();
  output_test::capture_streams streams;
  EXPECT_EQ("", expand("$(call nosuch,a)"));
  EXPECT_EQ("Makefile:7: warning: undefined variable 'nosuch'\n", streams.err());
}

TEST_F(FuncControlTest, OriginFlavorValue) {
  set("rec", "$(x) y");
  set("simple", "$$x", true);
  // Defined directly because the set helper gives its variables origin_file.
  vars::define_var("env", 3, "e", vars::origin_environment, true, nullptr, nullptr);
  vars::define_var("cmd", 3, "c", vars::origin_command_line, false, nullptr, nullptr);
  vars::define_var("ovr", 3, "o", vars::origin_override, false, nullptr, nullptr);
  vars::define_var("def", 3, "d", vars::origin_default, false, nullptr, nullptr);
  vars::define_var("a b", 3, "spaced", vars::origin_file, false, nullptr, nullptr);
  const Case cases[] = {
      {"$(origin nosuch)", "undefined"}, {"$(origin rec)", "file"},
      {"$(origin env)", "environment"},  {"$(origin cmd)", "command line"},
      {"$(origin ovr)", "override"},     {"$(origin def)", "default"},
      {"$(origin  rec)", "file"},        {"$(origin rec )", "undefined"},  // the name is not trimmed
      {"$(origin a b)", "file"},         {"$(flavor rec)", "recursive"},
      {"$(flavor simple)", "simple"},    {"$(flavor nosuch)", "undefined"},
      {"$(value rec)", "$(x) y"},        {"$(value simple)", "$$x"},  // stored text, never expanded
      {"$(value nosuch)", ""},
  };
  check(cases, std::size(cases));
  // env was defined before this change, yet its origin must now read differently, so the answer
  // depends on the setting at the time of the query.
  run::settings.env_overrides = true;  // -e after the environment was imported
  EXPECT_EQ("environment override", expand("$(origin env)"));
  run::settings.env_overrides = false;
}

}  // namespace
