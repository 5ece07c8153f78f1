// The conditional words on a stack of their own: argument forms, blank
// handling, definedness, else chains and skipped branches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/fresh_run.h"
#include "core/char_class.h"
#include "core/string_cache.h"
#include "read/conditionals_internal.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace reader {
namespace {

// Feeds single lines to eval_conditional and checks its verdict: 0 to read on, 1 to skip, -1 for a
// malformed conditional and -2 for a line that is none. The fixture makes its own stack current,
// so nesting state carries over from one line to the next within a test. Tables of independent
// lines therefore reset the stack after each row, while the chain tests close what they open.
class ReaderConditional : public testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run();
    saved_ = save_conditionals(&stack_);
  }
  // The earlier stack must be current again before stack_ ends with the fixture.
  void TearDown() override { reinstate_conditionals(saved_); }

  static void define(const char* name, const char* value) {
    vars::define_var(name, std::strlen(name), value, vars::origin_file, true, nullptr, nullptr);
  }
  // eval_conditional on a whole line, as the interpreter offers it.
  static int line(const char* text) {
    std::string copy = text;
    // The length covers only the first word; a line without blanks, such as "ifeq", is taken
    // whole.
    size_t length = std::strcspn(copy.c_str(), " \t");
    return eval_conditional(copy.data(), length, nullptr);
  }

  cond_stack stack_;
  cond_stack* saved_ = nullptr;
};

TEST_F(ReaderConditional, Comparisons) {
  define("a", "x ");
  define("b", " x");
  define("EMPTY", "");
  struct Case {
    const char* line;
    int want;  // 0 read, 1 skip, -1 invalid
  };
  // A comma inside nested parentheses does not split, so "((a,b),(a,b))" compares "(a,b)" with
  // itself. With a as "x " and b as " x" the expanded values keep their blanks and differ.
  const Case cases[] = {
      {"ifeq (x,x)", 0},       {"ifeq ( x,x)", 1},  // leading blanks of the first argument stay
      {"ifeq (x,x )", 1},                           // trailing blanks of the second stay
      {"ifeq (x ,  x)", 0},                         // the others go
      {"ifeq ($(a),$(b))", 1},                      // only the written blanks are removed
      {"ifeq (x , x)", 0},     {"ifeq ((a,b),(a,b))", 0}, {"ifeq (,)", 0},
      {"ifeq (,$(EMPTY))", 0}, {"ifneq (a,b)", 0},        {"ifneq (a,a)", 1},
      {"ifeq \"a\" 'a'", 0},   {"ifeq 'a' \"b\"", 1},     {"ifeq \" a\" \" a\"", 0},
      {"ifeq \"\" )", 0},      {"ifeq ,a,a)", 0},         {"ifeq (a,b", -1},
      {"ifeq (a)", -1},        {"ifeq \"a\"", -1},        {"ifeq \"a\" b", -1},
      {"ifeq \"a", -1},        {"ifeq a,a", -1},          {"ifeq", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.want, line(c.line));
    // A row that opens a conditional leaves its level behind, and a false one would make the
    // following rows skip whatever their arguments say.
    stack_.depth = 0;
    stack_.inactive_levels = 0;
  }
}

TEST_F(ReaderConditional, Definedness) {
  define("EMPTY", "");
  define("REF", "$(EMPTY)");
  define("NAME", "REF");
  struct Case {
    const char* line;
    int want;
  };
  // "$(NAME)" expands to REF, whose stored text "$(EMPTY)" is not empty, so the line reads on.
  // Unlike a bare "ifeq", a bare "ifdef" is not malformed: it names nothing and skips.
  const Case cases[] = {
      {"ifdef EMPTY", 1},  // defined but empty counts as undefined
      {"ifdef REF", 0},    // the stored value is not expanded
      {"ifdef UNSET", 1},   {"ifndef UNSET", 0},    {"ifndef REF", 1},
      {"ifdef $(NAME)", 0},  // the argument is expanded
      {"ifdef  REF  ", 0},  {"ifdef REF NAME", -1}, {"ifdef", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.want, line(c.line));
    stack_.depth = 0;
    stack_.inactive_levels = 0;
  }
}

TEST_F(ReaderConditional, ElseChains) {
  // Each row runs a chain on an empty stack: the results after every line.
  struct Case {
    std::vector<const char*> lines;
    std::vector<int> want;
  };
  // In the first row "else ifeq (a,a)" takes the branch, so the true "else ifeq (b,b)" after it
  // still skips. In the fifth row the outer condition is false, so the inner lines up to the inner
  // endif give 1 even though (a,a) holds; only the outer else gives 0.
  const Case cases[] = {
      {{"ifeq (a,b)", "else ifeq (a,a)", "else ifeq (b,b)", "else", "endif"}, {1, 0, 1, 1, 0}},
      {{"ifeq (a,a)", "else ifeq (a,a)", "else", "endif"}, {0, 1, 1, 0}},
      {{"ifeq (a,b)", "else ifeq (a,c)", "else", "endif"}, {1, 1, 0, 0}},
      {{"ifdef X", "else ifndef X", "endif"}, {1, 0, 0}},
      {{"ifeq (a,b)", "ifeq (a,a)", "else", "endif", "else", "endif"}, {1, 1, 1, 1, 0, 0}},
      {{"ifeq (a,a)", "ifeq (a,b)", "else", "endif", "endif"}, {0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      SCOPED_TRACE(c.lines[i]);
      EXPECT_EQ(c.want[i], line(c.lines[i]));
    }
    // The chains are balanced, which is why no reset is needed between rows.
    EXPECT_EQ(0u, stack_.depth);
  }
}

TEST_F(ReaderConditional, SkippedBranchIsNotExpanded) {
  // Expanding probe would define touched, so the lookup at the end reveals any expansion in a
  // skipped condition.
  define("probe", "$(eval touched = yes)");
  EXPECT_EQ(1, line("ifeq (a,b)"));
  EXPECT_EQ(1, line("ifeq ($(probe),x)"));
  EXPECT_EQ(1, line("ifdef $(probe)"));
  EXPECT_EQ(1, line("endif"));
  EXPECT_EQ(1, line("endif"));
  // The first two endif lines close the nested conditionals and still report skipping; this one
  // closes the false outer level.
  EXPECT_EQ(0, line("endif"));
  EXPECT_EQ(0, line("ifeq (a,a)"));
  // The first branch was taken, so this condition cannot matter and must stay unexpanded too.
  EXPECT_EQ(1, line("else ifeq ($(probe),)"));
  EXPECT_EQ(0, line("endif"));
  EXPECT_EQ(nullptr, vars::lookup_var("touched", 7));
}

TEST_F(ReaderConditional, NotAConditional) {
  // The whole first word has to match; a conditional word with more letters behind it is an
  // ordinary line.
  EXPECT_EQ(-2, line("ifeqx (a,a)"));
  EXPECT_EQ(-2, line("include x"));
  EXPECT_EQ(-2, line("endiff"));
}

TEST_F(ReaderConditional, DeepNestingGrowsTheStack) {
  ASSERT_EQ(1, line("ifeq (a,b)"));
  // With the first line this makes 10000 levels. After 9999 endif lines the false outermost level
  // is still open, so only the last one returns 0.
  for (int i = 1; i < 10000; ++i) ASSERT_EQ(1, line("ifeq ($(never),$(expanded))"));
  EXPECT_EQ(10000u, stack_.depth);
  for (int i = 0; i < 9999; ++i) ASSERT_EQ(1, line("endif"));
  EXPECT_EQ(0, line("endif"));
}

TEST_F(ReaderConditional, StacksArePerSource) {
  EXPECT_EQ(1, line("ifeq (a,b)"));
  cond_stack inner;
  // The inner stack starts empty, so the false condition outside has no effect on it. Its level is
  // left open, yet the outer endif afterwards closes the outer level only.
  cond_stack* outer = save_conditionals(&inner);
  EXPECT_EQ(0, line("ifeq (a,a)"));
  EXPECT_EQ(1u, inner.depth);
  reinstate_conditionals(outer);
  EXPECT_EQ(0, line("endif"));
}

}  // namespace
}  // namespace reader
