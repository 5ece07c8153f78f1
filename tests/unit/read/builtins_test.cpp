// The built-in variables, suffixes and suffix rules, and the switches that
// turn them off.
#include <string>

#include "platform/paths.h"
#include "read/builtin_tables_internal.h"
#include "read/builtins.h"
#include "rule_fixture.h"
#include "run/settings.h"

namespace reader {
namespace {

// Checks how the built-in tables turn into variables, the suffix list and rules, and that the two
// switches keep them out. Tests install the tables through the define and install functions, then
// look at the global variables and the file table. Makefile text read afterwards must win over a
// built-in entry. The switches live in global settings, so the teardown clears them for the tests
// that follow.
class BuiltinsTest : public RuleTest {
 protected:
  void TearDown() override {
    run::settings.no_builtin_rules = false;
    run::settings.no_builtin_variables = false;
  }
};

// Counts the entries before the one with a null target; that end marker itself is not counted.
template <class Entry>
unsigned count(const Entry* table) {
  unsigned n = 0;
  while (table[n].target != nullptr) ++n;
  return n;
}

TEST_F(BuiltinsTest, TableSizes) {
  unsigned vars_count = 0;
  while (builtin_vars[vars_count].name != nullptr) ++vars_count;
  EXPECT_EQ(64u, vars_count);
  EXPECT_EQ(49u, count(builtin_suffix_rules));
  EXPECT_EQ(4u, count(builtin_patterns));
  EXPECT_EQ(5u, count(builtin_terminal_patterns));
}

TEST_F(BuiltinsTest, Variables) {
  // Defined before the built-ins on purpose: define_builtin_vars must leave a variable from the
  // environment as it is.
  define("CC", "mycc", vars::origin_environment);
  define_builtin_vars();
  EXPECT_EQ("mycc", global_value("CC"));
  EXPECT_EQ("c++", global_value("CXX"));
  EXPECT_EQ(platform::default_lib_patterns(), global_value(".LIBPATTERNS"));
  // Index 17 ties this check to the order of the table, so an entry inserted before it shifts the
  // row under test.
  EXPECT_EQ("$(COMPILE.c) $(OUTPUT_OPTION) $<", std::string(builtin_suffix_rules[17].recipe_text));
  const vars::var_record* var = vars::lookup_var_in_set("OUTPUT_OPTION", 13, &vars::global_set);
  ASSERT_NE(nullptr, var);
  EXPECT_EQ(vars::origin_default, var->origin);
  // Removing them spares what a makefile or the environment defined.
  read("AR = myar\n");
  undefine_builtin_vars();
  EXPECT_EQ("myar", global_value("AR"));
  EXPECT_EQ("mycc", global_value("CC"));
  EXPECT_EQ("<undefined>", global_value("CXX"));
}

TEST_F(BuiltinsTest, NoBuiltinVariables) {
  run::settings.no_builtin_variables = true;
  define_builtin_vars();
  EXPECT_EQ("<undefined>", global_value("CC"));
}

TEST_F(BuiltinsTest, SuffixesAndSuffixRules) {
  define_builtin_suffixes();
  install_builtin_suffix_rules();
  EXPECT_EQ(builtin_suffix_list, global_value("SUFFIXES"));
  const graph::file_node* suffixes = file(".SUFFIXES");
  ASSERT_NE(nullptr, suffixes);
  EXPECT_TRUE(suffixes->is_builtin);
  EXPECT_EQ(builtin_suffix_list, names(suffixes->prereqs));
  EXPECT_TRUE(suffixes->prereqs->file->is_builtin);
  const graph::file_node* rule = file(".c.o");
  ASSERT_NE(nullptr, rule);
  EXPECT_TRUE(rule->is_builtin);
  EXPECT_STREQ("$(COMPILE.c) $(OUTPUT_OPTION) $<", rule->recipe->text);
  // A built-in recipe has no makefile line to point to, so its location carries no file name.
  EXPECT_EQ(nullptr, rule->recipe->location.file);
  // A makefile naming a built-in entry makes it its own.
  read(".c.o: ; mine\n");
  EXPECT_FALSE(file(".c.o")->is_builtin);
}

TEST_F(BuiltinsTest, NoBuiltinRules) {
  run::settings.no_builtin_rules = true;
  define_builtin_suffixes();
  install_builtin_suffix_rules();
  install_builtin_pattern_rules();
  // SUFFIXES is defined but empty here; an undefined variable would give "<undefined>". The
  // .SUFFIXES target exists as well, only without prerequisites.
  EXPECT_EQ("", global_value("SUFFIXES"));
  EXPECT_EQ(nullptr, file(".SUFFIXES")->prereqs);
  EXPECT_EQ(nullptr, file(".c.o"));
  EXPECT_EQ(nullptr, graph::pattern_rules);
}

}  // namespace
}  // namespace reader
