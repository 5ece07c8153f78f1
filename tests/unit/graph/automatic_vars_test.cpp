// The automatic variables of a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graph_fixture.h"
#include "graph/automatic_vars.h"
#include "graph/recipe.h"

namespace graph {
namespace {

// Builds small rules in the graph, defines the automatic variables of a target and reads them back
// by expanding references in that target's scope. The scope has to be set up before the variables
// go into it, which the shared helper takes care of. The tests cover duplicate and order-only
// prerequisites, archive members, and targets that use the .DEFAULT recipe.
class AutomaticVarsTest : public graph::GraphTest {
 protected:
  static std::string value(graph::file_node* file, const char* reference) {
    // The expansion is a malloc'd buffer that the caller owns, so it is copied and then freed.
    char* text = vars::expand_alloc(reference, file);
    std::string result(text);
    std::free(text);
    return result;
  }
  static void define_all(graph::file_node* file) {
    vars::init_file_scope(file, false);
    set_automatic_variables(file);
  }
};

TEST_F(AutomaticVarsTest, DuplicatesAndOrderOnlyMentions) {
  recipe commands;
  graph::file_node* file = rule("t", "b a b | z a");
  // A recipe of its own keeps this target apart from .DEFAULT, so "$<" gives the first
  // prerequisite.
  file->recipe = &commands;
  define_all(file);
  EXPECT_EQ("b", value(file, "$<"));
  EXPECT_EQ("b a b", value(file, "$+"));
  EXPECT_EQ("b a", value(file, "$^"));
  EXPECT_EQ("z", value(file, "$|"));
  // The order-only mention of a lost its mark, on both entries.
  for (graph::prereq* p = file->prereqs; p != nullptr; p = p->next) {
    // This finds both entries for a, the second and the last in the list.
    if (p->file->name == file->prereqs->next->file->name) {
      EXPECT_FALSE(p->order_only);
    }
  }
}

TEST_F(AutomaticVarsTest, ArchiveMemberTargetAndSuffixStem) {
  rule(".SUFFIXES", ".c .o");
  graph::file_node* file = rule("lib.a(m.o)", "lib.a(x.o) y");
  define_all(file);
  EXPECT_EQ("lib.a", value(file, "$@"));
  EXPECT_EQ("m.o", value(file, "$%"));
  // The stem comes from the member name: ".o" is a listed suffix, so "m.o" leaves "m".
  EXPECT_EQ("m", value(file, "$*"));
  EXPECT_EQ("x.o y", value(file, "$^"));
}

TEST_F(AutomaticVarsTest, ChangedPrerequisitesAndTheDefaultRecipe) {
  graph::file_node* file = rule("t", "new old");
  // The mark on the first prerequisite alone puts it into "$?".
  file->prereqs->change_mark = 1;
  define_all(file);
  EXPECT_EQ("new", value(file, "$?"));
  EXPECT_EQ("", value(file, "$*"));
  // Without recipes of its own and of .DEFAULT, both count as the same.
  EXPECT_EQ("t", value(file, "$<"));

  recipe shared;
  graph::default_rule_file = add(".DEFAULT");
  graph::default_rule_file->recipe = &shared;
  graph::file_node* other = rule("other", "p");
  other->recipe = &shared;
  define_all(other);
  // The recipe is the one .DEFAULT has, so "$<" names the target and not its prerequisite p.
  EXPECT_EQ("other", value(other, "$<"));
  // The global must not outlast this test, whose local recipe it leads to.
  graph::default_rule_file = nullptr;
}

}  // namespace
}  // namespace graph
