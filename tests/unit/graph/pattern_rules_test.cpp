// The pattern-rule list: replacement and ordering, suffix-rule conversion,
// the limits, built-in installation and the implicit-rules print.
#include <string>

#include "graph/recipe.h"
#include "graph/pattern_rules.h"
#include "implicit_fixture.h"

namespace graph {
namespace {

using PatternRulesTest = ImplicitTest;

// "target: prereqs" of each rule in list order, "::" for terminal ones.
std::string rule_list() {
  // Recipe text is shown as stored, with its leading blank and newline, so "%.o: %.c ; cc" reads
  // "%.o: %.c [ cc\n]". A rule without a recipe gets no brackets. Order-only prerequisites look
  // like the others here.
  std::string text;
  for (const pattern_rule* rule = pattern_rules; rule != nullptr; rule = rule->next) {
    if (!text.empty()) text += "; ";
    for (unsigned i = 0; i < rule->pattern_count; ++i)
      text += (i > 0 ? " " : "") + std::string(rule->target_patterns[i]);
    text += rule->is_terminal ? "::" : ":";
    for (const prereq* p = rule->prereqs; p != nullptr; p = p->next) text += " " + std::string(p->name);
    if (rule->recipe != nullptr) text += " [" + std::string(rule->recipe->text) + "]";
  }
  return text;
}

TEST_F(PatternRulesTest, SuffixRulesInListOrder) {
  read(".SUFFIXES: .c .o\n.c.o: ; cc\n");
  complete();
  // Each known suffix gives an empty rule of its own, and the rules converted from .c as source
  // follow the one for .c. The length 2 includes the dot.
  EXPECT_EQ("%.c:; %.o: %.c [ cc\n]; %.o:", rule_list());
  EXPECT_EQ(2u, longest_suffix);
}

TEST_F(PatternRulesTest, SuffixRuleToArchive) {
  read(".SUFFIXES: .X .a\n.X.a: ; ar\n.X: ; link\n");
  complete();
  // A rule to .a gives two pattern rules, one for archive members, "(%.o)", and one for plain
  // "%.a". The single-suffix rule .X becomes "%: %.X".
  EXPECT_EQ("%.X:; %: %.X [ link\n]; (%.o): %.X [ ar\n]; %.a: %.X [ ar\n]; %.a:", rule_list());
}

TEST_F(PatternRulesTest, ClearedSuffixesConvertNothing) {
  // Conversion happens in complete(), after the whole text is read, so the emptied suffix list is
  // the one that counts.
  read(".SUFFIXES: .c .o\n.c.o: ; cc\n.SUFFIXES:\n");
  complete();
  EXPECT_EQ("", rule_list());
}

TEST_F(PatternRulesTest, ReplacementAndOrder) {
  read("%.o: %.c ; one\n%.x: %.y ; x\n%.o: %.c ; two\n%.z: a b ; ab\n%.z: b a ; ba\n");
  complete();
  // The second "%.o: %.c" removes the first and stands at its own later place, behind "%.x". "a b"
  // and "b a" differ in order, so they are different rules and both stay.
  EXPECT_EQ("%.x: %.y [ x\n]; %.o: %.c [ two\n]; %.z: a b [ ab\n]; %.z: b a [ ba\n]", rule_list());
}

// Only a rule whose target patterns are all one text can be identical to a
// later one, and the first identical rule in list order is the one replaced.
TEST_F(PatternRulesTest, IdenticalRules) {
  struct Case {
    const char* makefile;
    const char* rules;
  };
  const Case cases[] = {
      {"%.a %.b: %.c ; one\n%.a: %.c ; two\n", "%.a %.b: %.c [ one\n]; %.a: %.c [ two\n]"},
      {"%.a: %.c ; one\n%.a %.b: %.c ; two\n", "%.a %.b: %.c [ two\n]"},
      {"%.o: %.c ; one\n%.o: %.c ; two\n%.o: %.c ; three\n", "%.o: %.c [ three\n]"},
      {"%.o: %.c ; one\n%.o: %.c %.h ; two\n%.o: %.c ; three\n", "%.o: %.c %.h [ two\n]; %.o: %.c [ three\n]"},
      {"%.o: ab c ; one\n%.o: a bc ; two\n", "%.o: ab c [ one\n]; %.o: a bc [ two\n]"},
      {"%.o: ; one\n%.o: %.c ; two\n%.o: ; three\n", "%.o: %.c [ two\n]; %.o: [ three\n]"},
      {"%.a: %.c ; one\n%.b: %.c ; two\n%.a %.b: %.c ; three\n", "%.b: %.c [ two\n]; %.a %.b: %.c [ three\n]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.makefile);
    reset_pattern_rules_for_tests();
    read(c.makefile);
    EXPECT_EQ(c.rules, rule_list());
  }
}

// A rule with several targets replaces a listed rule whose every target is
// one of them, the earliest listed when two are; a rule whose targets differ
// among themselves is replaced by none.
TEST_F(PatternRulesTest, ReplacementOfRulesWithSeveralTargets) {
  read(
      "%.y1: %.c1 ; y\n%.x1: %.c1 ; x\n%.x1 %.y1: %.c1 ; both\n"
      "%.t2 %.t2: %.c2 ; twice\n%.t2: %.c2 ; one\n"
      "%.x3 %.y3: %.c3 ; both3\n%.x3: %.c3 ; x3\n"
      "%.x4: %.c4 ; a\n%.x4: %.d4 ; d\n%.x4: %.c4 ; again\n");
  complete();
  EXPECT_EQ(
      "%.x1: %.c1 [ x\n]; %.x1 %.y1: %.c1 [ both\n]; %.t2: %.c2 [ one\n]; %.x3 %.y3: %.c3 [ both3\n]; "
      "%.x3: %.c3 [ x3\n]; %.x4: %.d4 [ d\n]; %.x4: %.c4 [ again\n]",
      rule_list());
}

// A makefile rule wins over a later converted or built-in identical rule.
TEST_F(PatternRulesTest, EarlierRuleWinsWithoutOverride) {
  read(".SUFFIXES: .w .c\n.w.c: ; suffix\n%.c: %.w %.ch ; mine\n");
  complete();
  reader::install_builtin_pattern_rules();
  // The built-in rules were added after complete(), so the limits have to be counted again.
  count_rule_limits();
  const std::string list = rule_list();
  EXPECT_NE(std::string::npos, list.find("%.c: %.w %.ch [ mine\n]"));
  EXPECT_EQ(std::string::npos, list.find("$(CTANGLE) $^ $@"));
  // The converted rule has the same target but only one prerequisite, so it is not identical and
  // stands beside the makefile's rule.
  EXPECT_NE(std::string::npos, list.find("%.c: %.w [ suffix\n]"));
}

TEST_F(PatternRulesTest, Limits) {
  // Creates the directory obj; none/ is left missing on purpose.
  touch("obj/keep");
  read("%.a %.b: obj/%.c none/%.c %/x.c longer-prerequisite-% ; r\n%.q: %.r ; r\n");
  complete();
  // The first rule supplies the maxima: two targets, four prerequisites, and a longest name of 21
  // characters with its "%" counted.
  EXPECT_EQ(2u, num_pattern_rules);
  EXPECT_EQ(2u, most_rule_targets);
  EXPECT_EQ(4u, most_rule_prereqs);
  EXPECT_EQ(std::string("longer-prerequisite-%").size(), longest_rule_prereq);
  const prereq* p = pattern_rules->prereqs;
  EXPECT_EQ(0, p->change_mark);              // obj exists
  EXPECT_EQ(1, p->next->change_mark);        // none does not
  EXPECT_EQ(0, p->next->next->change_mark);  // its % comes before the slash
}

TEST_F(PatternRulesTest, BuiltinTablesInstallInOrder) {
  // The suffixes must be known before complete() converts the suffix rules.
  reader::define_builtin_suffixes();
  reader::install_builtin_suffix_rules();
  complete(true);
  EXPECT_EQ(92u, num_pattern_rules);
  unsigned terminal = 0;
  const pattern_rule* last = nullptr;
  for (const pattern_rule* rule = pattern_rules; rule != nullptr; rule = rule->next) {
    if (rule->is_terminal) ++terminal;
    last = rule;
  }
  EXPECT_EQ(5u, terminal);
  // Fatal, because the checks below read through the last rule.
  ASSERT_NE(nullptr, last);
  EXPECT_STREQ("SCCS/s.%", last->prereqs->name);
  EXPECT_EQ(nullptr, last->recipe->location.file);
  // .out is the first suffix: its empty rule leads the list.
  EXPECT_STREQ("%.out", pattern_rules->target_patterns[0]);
}

TEST_F(PatternRulesTest, PrintWithoutRules) {
  complete();
  output_test::capture_streams streams;
  print_pattern_rules();
  EXPECT_EQ("\n# Implicit Rules\n\n# No implicit rules.\n", streams.out());
}

TEST_F(PatternRulesTest, Print) {
  read("%.o: %.c | %.d ; $(CC) -c $<\n%:: s.% ; get\n");
  complete();
  output_test::capture_streams streams;
  print_pattern_rules();
  // The recipe keeps the blank after the semicolon, so a tab and a blank precede it. One terminal
  // rule out of two gives 50.0%.
  EXPECT_EQ(
      "\n# Implicit Rules\n"
      "\n%.o: %.c | %.d\n#  recipe to execute (from 'Makefile', line 1):\n\t $(CC) -c $<\n"
      "\n%:: s.%\n#  recipe to execute (from 'Makefile', line 1):\n\t get\n"
      "\n# 2 implicit rules, 1 (50.0%) terminal.\n",
      streams.out());
}

}  // namespace
}  // namespace graph
