// Explicit rules entered into the file table: shared recipes, prerequisite
// order across rules, double colons, special targets and recipe warnings.
#include "rule_fixture.h"

namespace reader {
namespace {

// Feeds makefile text to the reader and checks what the rules leave in the file table. Results
// come back through file(), which gives null for a name that was not entered, and names(), which
// writes a prerequisite list as one string. Tests that walk a table call SetUp again for each row,
// so that rules of one row cannot add to the next. Where a test reads twice without SetUp, the
// second text works on what the first one left.
TEST_F(RuleTest, TargetsShareTheRecipeButNotTheList) {
  read("a b: c d\n\techo $@\n\n\t# kept\n");
  graph::file_node* a = file("a");
  graph::file_node* b = file("b");
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  ASSERT_NE(nullptr, a->recipe);
  // Pointer equality: both targets hold one recipe object. The lists compared below have equal
  // contents but separate nodes, so one can grow without changing the other.
  EXPECT_EQ(a->recipe, b->recipe);
  // The recipe prefix is stripped and the blank line dropped, but the comment line stays because
  // it is recipe text.
  EXPECT_STREQ("echo $@\n# kept\n", a->recipe->text);
  EXPECT_STREQ("Makefile", a->recipe->location.file);
  EXPECT_EQ('\t', a->recipe->prefix_char);
  EXPECT_EQ(nullptr, a->recipe->cmd_lines);
  EXPECT_EQ("c d", names(a->prereqs));
  EXPECT_EQ("c d", names(b->prereqs));
  EXPECT_NE(a->prereqs, b->prereqs);
  EXPECT_TRUE(a->declared_target);
  EXPECT_FALSE(file("c")->declared_target);
}

TEST_F(RuleTest, RecipeTexts) {
  struct Case {
    const char* makefile;
    const char* want;  // null: no recipe
  };
  // A semicolon starts a recipe unless a # comes before it; after it, # is plain text. A bare
  // semicolon still makes a recipe, the empty line "\n", not null. With S = ; the semicolon
  // appears only through expansion, and $$y has become $y by then.
  const Case cases[] = {
      {"all: ; @echo hi\n", " @echo hi\n"},
      {"all: x;\n", "\n"},
      {"all: x ; a # not a comment\n\tb \\\n\tc\n", " a # not a comment\nb \\\n\tc\n"},
      {"all: x # comment ; not a recipe\n", nullptr},
      {"S = ;\nall: x $(S) echo $$y\n", " echo $y\n"},
      {"all: x\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.makefile);
    SetUp();
    read(c.makefile);
    const graph::file_node* all = file("all");
    ASSERT_NE(nullptr, all);
    if (!c.want) {
      EXPECT_EQ(nullptr, all->recipe);
      continue;
    }
    ASSERT_NE(nullptr, all->recipe);
    EXPECT_STREQ(c.want, all->recipe->text);
  }
}

TEST_F(RuleTest, RecipePrefixOfTheRuleLine) {
  vars::recipe_prefix = '>';
  read("all:\n>echo\n");
  ASSERT_NE(nullptr, file("all")->recipe);
  EXPECT_STREQ("echo\n", file("all")->recipe->text);
  EXPECT_EQ('>', file("all")->recipe->prefix_char);
}

TEST_F(RuleTest, PrerequisiteOrderAcrossRules) {
  struct Case {
    const char* makefile;
    const char* want;
  };
  // Later rules append, but one with a recipe puts its prerequisites in front: b with cmd after a
  // gives "b a". In the last row the reader sees a\:b and c\\\:d; one backslash quotes the colon,
  // and the pair before it shrinks to one, giving a:b and c\:d.
  const Case cases[] = {
      {"foo: a\nfoo: b\nfoo: c\n", "a b c"},   {"foo: a\nfoo: b\n\tcmd\n", "b a"},
      {"foo: a | o\nfoo: b\n", "a |o b"},      {"foo: a\nfoo:\nfoo: b\n", "a b"},
      {"foo: a\\:b c\\\\\\:d\n", "a:b c\\:d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.makefile);
    SetUp();
    read(c.makefile);
    EXPECT_EQ(c.want, names(file("foo")->prereqs));
  }
}

TEST_F(RuleTest, ManyRulesForOneTargetKeepTheirOrder) {
  std::string makefile;
  for (int i = 0; i < 200; ++i) makefile += ".PHONY: t" + std::to_string(i) + "\n";
  // An empty .PHONY rule must not clear the list, unlike an empty .SUFFIXES rule.
  makefile += ".PHONY:\n.PHONY: last\n";
  read(makefile.c_str());
  std::string want;
  for (int i = 0; i < 200; ++i) want += "t" + std::to_string(i) + " ";
  EXPECT_EQ(want + "last", names(file(".PHONY")->prereqs));
}

TEST_F(RuleTest, RecipeRedefinitionWarns) {
  EXPECT_EQ(
      "Makefile:1: warning: overriding recipe for target 'foo'\n"
      "Makefile:1: warning: ignoring old recipe for target 'foo'\n",
      read_errors("foo:\n\told\nfoo:\n\tnew\n"));
  EXPECT_STREQ("new\n", file("foo")->recipe->text);
  EXPECT_EQ("Makefile:1: target 'x' given more than once in the same rule\n", read_errors("x x: ; cmd\n"));
}

TEST_F(RuleTest, DoubleColonRulesMakeAChain) {
  read("a:: x\n\tone\na:: y\n\ttwo\n");
  graph::file_node* head = file("a");
  ASSERT_NE(nullptr, head);
  // The head points to itself and later rules point back to it. Recipes and prerequisites stay
  // with their own rule instead of being merged.
  EXPECT_EQ(head, head->double_colon_head);
  ASSERT_NE(nullptr, head->chain_next);
  EXPECT_EQ(head, head->chain_next->double_colon_head);
  EXPECT_STREQ("one\n", head->recipe->text);
  EXPECT_STREQ("two\n", head->chain_next->recipe->text);
  EXPECT_EQ("x", names(head->prereqs));
  EXPECT_EQ("y", names(head->chain_next->prereqs));
}

TEST_F(RuleTest, SpecialTargetsWithoutPrerequisites) {
  graph::default_rule_file = graph::file_add(core::intern_string(".DEFAULT"));
  read(".SUFFIXES: .c .o\n.DEFAULT:\n\tdefault\n");
  EXPECT_EQ(".c .o", names(file(".SUFFIXES")->prereqs));
  EXPECT_NE(nullptr, graph::default_rule_file->recipe);
  // Read into the same table: a rule with no prerequisites and no recipe clears the .SUFFIXES list
  // and the .DEFAULT recipe.
  read(".SUFFIXES:\n.DEFAULT:\n");
  EXPECT_EQ(nullptr, file(".SUFFIXES")->prereqs);
  EXPECT_EQ(nullptr, graph::default_rule_file->recipe);
}

TEST_F(RuleTest, ReadTimeSpecialTargets) {
  read(".SECONDEXPANSION:\n.ONESHELL:\n");
  EXPECT_TRUE(graph::expand_prereqs_twice);
  EXPECT_TRUE(graph::single_shell_recipes);
  EXPECT_FALSE(posix_mode);
  // Defined before .POSIX is read, so its default for CC meets a command-line value and must give
  // way.
  define("CC", "cc", vars::origin_command_line);
  read(".POSIX:\n");
  EXPECT_TRUE(posix_mode);
  EXPECT_EQ("-O", global_value("CFLAGS"));
  EXPECT_EQ("-O 1", global_value("FFLAGS"));
  EXPECT_EQ("cc", global_value("CC"));
  EXPECT_TRUE(file(".POSIX")->declared_target);
}

TEST_F(RuleTest, SecondExpansionKeepsOnePlaceholder) {
  read(".SECONDEXPANSION:\na b: $$(x) y\n%.o: $$*.c\nc.o d.o: %.o: $$*.c\n");
  const graph::prereq* a = file("a")->prereqs;
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(nullptr, a->next);
  EXPECT_TRUE(a->needs_second_expansion);
  // The first expansion turns $$ into $, and the rest, including the blank and y, stays one
  // unsplit text.
  EXPECT_STREQ("$(x) y", a->name);
  EXPECT_FALSE(core::is_interned(a->name));
  EXPECT_NE(a, file("b")->prereqs);
  EXPECT_TRUE(graph::pattern_rules->prereqs->needs_second_expansion);
  const graph::prereq* c = file("c.o")->prereqs;
  ASSERT_NE(nullptr, c);
  EXPECT_TRUE(c->static_pattern);
  // The stem is kept per target: matching c.o against %.o leaves c, and d.o leaves d.
  EXPECT_STREQ("c", c->stem);
  EXPECT_STREQ("d", file("d.o")->prereqs->stem);
}

TEST_F(RuleTest, LinesWithoutTargets) {
  // Two of these rules have no target once expanded. Their prerequisites are not entered, and
  // their recipe lines must not attach to the next rule, all.
  read("$(nothing)\n: x\n\tdropped\n$(empty): y\n\tdropped too\nall:\n");
  EXPECT_EQ(nullptr, file("x"));
  EXPECT_EQ(nullptr, file("y"));
  EXPECT_EQ(nullptr, file("all")->recipe);
}

TEST_F(RuleTest, NoRulesOnceTheGraphIsFinished) {
  graph::graph_finalized = true;
  EXPECT_EXIT(read("x: y\n"), testing::ExitedWithCode(2),
              "Makefile:1: \\*\\*\\* prerequisites cannot be defined in recipes");
}

}  // namespace
}  // namespace reader
