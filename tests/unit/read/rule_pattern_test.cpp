// Static pattern rules and pattern rules: stems, mismatches, and the hand-off
// of pattern rules to the pattern-rule list.
#include "rule_fixture.h"

#include "read/rule_line_internal.h"

namespace reader {
namespace {

// Follows patterns from matching to storage: static_pattern_stem on its own, static pattern rules
// that land in the file table, and pattern rules that land in the graph's list. Makefile text goes
// through read(), after which the tests inspect the nodes or walk the list from its head. What
// decides between the two is an unescaped percent sign in the first target.
TEST_F(RuleTest, StaticPatternStem) {
  struct Case {
    const char* target;
    const char* pattern;
    const char* want;  // null: no match
  };
  // The fixed parts may not overlap: "a%a" needs at least two characters, so "a" fails, while "ab"
  // fits "a%b" with an empty stem.
  const Case cases[] = {
      {"foo.o", "%.o", "foo"},
      {"foo.c", "%.o", nullptr},
      {"x.o", "x%.o", ""},
      {".o", "%.o", ""},
      {"o", "%.o", nullptr},
      {"ab", "a%b", ""},
      {"a", "a%a", nullptr},
      {"dir/f.o", "dir/%.o", "f"},
      {"lib/f.o", "dir/%.o", nullptr},
      {"anything", "%", "anything"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " / " + c.pattern);
    const char* stem = static_pattern_stem(c.target, c.pattern, std::strchr(c.pattern, '%'));
    if (!c.want) {
      EXPECT_EQ(nullptr, stem);
      continue;
    }
    ASSERT_NE(nullptr, stem);
    EXPECT_STREQ(c.want, stem);
    // The stem comes from the string cache rather than from a buffer of its own.
    EXPECT_TRUE(core::is_interned(stem));
  }
}

TEST_F(RuleTest, StaticPatternRuleGivesStemsAndReportsMismatches) {
  define("OBJS", "a.o b.x dir/c.o");
  EXPECT_EQ("Makefile:1: target 'b.x' doesn't match the target pattern\n",
            read_errors("$(OBJS): %.o: %.c x.h\n\tcc\n"));
  const graph::file_node* a = file("a.o");
  ASSERT_NE(nullptr, a);
  EXPECT_STREQ("a", a->stem);
  EXPECT_EQ("a.c x.h", names(a->prereqs));
  // The stem keeps the directory, so "%.c" becomes "dir/c.c".
  EXPECT_STREQ("dir/c", file("dir/c.o")->stem);
  EXPECT_EQ("dir/c.c x.h", names(file("dir/c.o")->prereqs));
  // A mismatched target is reported but not dropped: b.x is still declared and shares the recipe,
  // only without prerequisites from the rule.
  const graph::file_node* b = file("b.x");
  EXPECT_TRUE(b->declared_target);
  EXPECT_EQ(nullptr, b->prereqs);
  EXPECT_EQ(a->recipe, b->recipe);
}

TEST_F(RuleTest, PatternRulesGoToThePatternList) {
  read("%.o: %.c\n\tfirst\n%.x %.y: %.z\n\tboth\n%.o: %.c\n\tsecond\n");
  const graph::pattern_rule* rule = graph::pattern_rules;
  ASSERT_NE(nullptr, rule);
  ASSERT_EQ(2, rule->pattern_count);
  // Two patterns on one line form a single rule. The part after the percent sign and the full
  // length are stored per pattern: for "%.y" they are ".y" and 3.
  EXPECT_STREQ("%.x", rule->target_patterns[0]);
  EXPECT_STREQ("%.y", rule->target_patterns[1]);
  EXPECT_STREQ(".y", rule->after_percent[1]);
  EXPECT_EQ(3u, rule->pattern_lengths[1]);
  EXPECT_EQ("%.z", names(rule->prereqs));
  // The second %.o rule replaced the first and moved to the end.
  rule = rule->next;
  ASSERT_NE(nullptr, rule);
  EXPECT_EQ(graph::last_pattern_rule, rule);
  EXPECT_STREQ("%.o", rule->target_patterns[0]);
  EXPECT_STREQ("second\n", rule->recipe->text);
  EXPECT_FALSE(rule->is_terminal);
  EXPECT_EQ(nullptr, file("%.o"));
}

TEST_F(RuleTest, PatternRuleKinds) {
  read("%.c:: RCS/%.c,v\n\tco\n%.o: %.c x.c\n%.o: x.c %.c\n");
  const graph::pattern_rule* rule = graph::pattern_rules;
  ASSERT_NE(nullptr, rule);
  // The double colon is what makes the first rule terminal; its recipe does not decide it.
  EXPECT_TRUE(rule->is_terminal);
  // Prerequisites in another order make another rule.
  ASSERT_NE(nullptr, rule->next);
  ASSERT_NE(nullptr, rule->next->next);
  EXPECT_EQ("x.c %.c", names(rule->next->next->prereqs));
  // A pattern rule without a recipe stays in the list with a null recipe.
  EXPECT_EQ(nullptr, rule->next->recipe);
}

TEST_F(RuleTest, EscapedPercentNamesAnExplicitFile) {
  // The makefile text is "a\%b"; the backslash is dropped and the percent sign becomes a plain
  // character of the file name.
  read("a\\%b: x\n");
  EXPECT_EQ(nullptr, graph::pattern_rules);
  ASSERT_NE(nullptr, file("a%b"));
  EXPECT_TRUE(file("a%b")->declared_target);
}

TEST_F(RuleTest, LaterPatternTargetIsDeprecatedButExplicit) {
  // The first target has no pattern, so the line is read as an explicit rule and "%.o" becomes a
  // file of that literal name.
  EXPECT_EQ("Makefile:1: *** mixed implicit and normal rules: deprecated syntax\n", read_errors("a %.o: x\n"));
  EXPECT_EQ(nullptr, graph::pattern_rules);
  ASSERT_NE(nullptr, file("%.o"));
  EXPECT_EQ("x", names(file("%.o")->prereqs));
}

}  // namespace
}  // namespace reader
