// Assignments: recognising the name and operator of a text, and what each
// operator makes of its value.
#include <string>

#include "run/messages.h"
#include "var_test_fixture.h"

namespace vars {
namespace {

using AssignTest = VarTest;

// Each text is scanned on its own, with no variables defined. A blank inside a reference does not
// end the name, so "$(x y)=b" is an assignment while "a b = c" is not. The same holds for a colon:
// "${a:b=c} = d" names "${a:b=c}", but a bare "a:b=c" is refused.
TEST_F(AssignTest, ScanAssignment) {
  struct Case {
    const char* text;
    const char* name;  // null: no assignment
    var_flavor flavor;
    const char* value;
  };
  const Case cases[] = {
      {"a=b", "a", flavor_recursive, "b"},
      {"  a  =  b c ", "a", flavor_recursive, "b c "},
      {"a:=b", "a", flavor_simple, "b"},
      {"a ::= b", "a", flavor_simple, "b"},
      {"a += b", "a", flavor_append, "b"},
      {"a?=b", "a", flavor_conditional, "b"},
      {"a != b", "a", flavor_shell, "b"},
      {"a\t=\tb", "a", flavor_recursive, "b"},
      {"a*=b", "a*", flavor_recursive, "b"},
      {"a=", "a", flavor_recursive, ""},
      {"=b", "", flavor_recursive, "b"},
      {"$(x y)=b", "$(x y)", flavor_recursive, "b"},
      {"a$(x)b := c", "a$(x)b", flavor_simple, "c"},
      {"${a:b=c} = d", "${a:b=c}", flavor_recursive, "d"},
      {"$(a{) = d", "$(a{)", flavor_recursive, "d"},
      {"$xy = d", "$xy", flavor_recursive, "d"},
      {"a : = b", nullptr, flavor_none, nullptr},
      {"a: b", nullptr, flavor_none, nullptr},
      {"a:b=c", nullptr, flavor_none, nullptr},
      {"a:", nullptr, flavor_none, nullptr},
      {"a b = c", nullptr, flavor_none, nullptr},
      {"a *= b", nullptr, flavor_none, nullptr},
      {"a # = b", nullptr, flavor_none, nullptr},
      {"a#=b", nullptr, flavor_none, nullptr},
      {"a  ", nullptr, flavor_none, nullptr},
      {"", nullptr, flavor_none, nullptr},
      {"$(a = b", nullptr, flavor_none, nullptr},
      {"a$", nullptr, flavor_none, nullptr},
      {"a+b", nullptr, flavor_none, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    var_record templ;
    // A new template for each case keeps a name or value from an earlier text from satisfying this
    // one.
    const char* after = scan_assignment(c.text, &templ);
    if (!c.name) {
      EXPECT_EQ(nullptr, after);
      continue;
    }
    ASSERT_NE(nullptr, after);
    // The name is read by pointer and length, so the check does not rely on a terminator behind
    // it. The value is compared as a C string and therefore runs to the end of the text, trailing
    // blanks included, as in "b c ".
    EXPECT_EQ(c.name, std::string(templ.name, templ.name_length));
    EXPECT_EQ(c.flavor, templ.flavor);
    EXPECT_STREQ(c.value, templ.value);
  }
}

TEST_F(AssignTest, ScanReturnsThePositionAfterTheOperator) {
  const char* text = "x ::=  y";
  var_record templ;
  // The "x" is at 0, a blank at 1 and "::=" at 2 to 4, so the result points at 5, the first of the
  // two blanks. The blanks are not skipped in the returned position, although the template's value
  // starts after them.
  EXPECT_EQ(text + 5, scan_assignment(text, &templ));
}

TEST_F(AssignTest, RecursiveKeepsTextAndSimpleExpandsAtOnce) {
  define("Y", "1");
  var_record* r = assign("R", "$(Y) x", flavor_recursive);
  var_record* s = assign("S", "$(Y) x", flavor_simple);
  // Y changes only after both assignments. R still holds the reference and would see "2", while S
  // keeps the "1" it took when it was assigned.
  define("Y", "2");
  EXPECT_TRUE(r->recursive);
  EXPECT_STREQ("$(Y) x", r->value);
  EXPECT_FALSE(s->recursive);
  EXPECT_STREQ("1 x", s->value);
}

TEST_F(AssignTest, AppendFollowsTheOldFlavor) {
  define("Y", "y");
  assign("X", "a", flavor_recursive);
  assign("S", "a", flavor_simple);
  // The record already stored decides what happens to the new text: X is recursive and keeps
  // "$(Y)" as written, S is simple and gets it expanded to "y". N does not exist yet, so +=
  // creates it as a recursive variable, with no blank in front.
  var_record* x = assign("X", "$(Y)", flavor_append);
  var_record* s = assign("S", "$(Y)", flavor_append);
  var_record* n = assign("N", "$(Y)", flavor_append);
  EXPECT_TRUE(x->recursive);
  EXPECT_STREQ("a $(Y)", x->value);
  EXPECT_FALSE(s->recursive);
  EXPECT_STREQ("a y", s->value);
  EXPECT_TRUE(n->recursive);
  EXPECT_STREQ("$(Y)", n->value);
  EXPECT_FALSE(x->append || s->append || n->append);
  assign("E", "", flavor_simple);
  // A defined but empty value still gets the separating blank, unlike the undefined N above. The
  // loop in the next test relies on this too.
  EXPECT_STREQ(" b", assign("E", "b", flavor_append)->value);
}

TEST_F(AssignTest, RepeatedAppendsBuildTheListAndKeepPrecedence) {
  // The value grows in place: every word must survive the block's growth.
  assign("L", "", flavor_simple);
  std::string want;
  for (int i = 0; i < 3000; ++i) {
    std::string word = "w" + std::to_string(i);
    // The words w0 to w2999 with their blanks come to 30 + 360 + 4500 + 12000 = 16890 characters,
    // so the value has to outgrow a small first block many times over.
    assign("L", word.c_str(), flavor_append);
    want += " " + word;
  }
  EXPECT_EQ(want, value_of("L"));
  // A command-line value is not extended from a makefile, only by override.
  assign("CL", "x", flavor_simple, false, origin_command_line);
  assign("CL", "y", flavor_append);
  EXPECT_EQ("x", value_of("CL"));
  // The override append joins the old value and also raises the stored origin, so later
  // command-line definitions no longer outrank it.
  var_record* cl = assign("CL", "z", flavor_append, false, origin_override);
  EXPECT_EQ("x z", value_of("CL"));
  EXPECT_EQ(origin_override, cl->origin);
  // A global variable extended while a scope is pushed stays global.
  assign("G", "a", flavor_recursive);
  push_scope();
  assign("G", "b", flavor_append);
  pop_scope();
  EXPECT_EQ("a b", value_of("G"));
}

TEST_F(AssignTest, ConditionalAssignsOnlyWhenUndefined) {
  define("FOO", "env", origin_environment);
  var_record* env = find("FOO");
  // The existing record comes back even though nothing was assigned, so a caller gets a usable
  // pointer in both cases. An environment value counts as defined here, and its origin stays as it
  // was.
  EXPECT_EQ(env, assign("FOO", "x", flavor_conditional));
  EXPECT_STREQ("env", env->value);
  EXPECT_EQ(origin_environment, env->origin);
  var_record* bar = assign("BAR", "$(FOO)", flavor_conditional);
  EXPECT_TRUE(bar->recursive);
  EXPECT_STREQ("$(FOO)", bar->value);
}

TEST_F(AssignTest, OverrideAndCommandLinePrecedence) {
  assign("FOO", "a", flavor_recursive);
  assign("FOO", "b", flavor_recursive, false, origin_override);
  // This third assignment is the one refused: a makefile value ranks below the override stored
  // just before. CL then shows the middle rank, which holds against a makefile but yields to an
  // override.
  assign("FOO", "c", flavor_recursive);
  EXPECT_EQ("b", value_of("FOO"));
  assign("CL", "x", flavor_recursive, false, origin_command_line);
  assign("CL", "y", flavor_recursive);
  EXPECT_EQ("x", value_of("CL"));
  assign("CL", "y", flavor_recursive, false, origin_override);
  EXPECT_EQ("y", value_of("CL"));
}

TEST_F(AssignTest, TargetScopedAppend) {
  define("V", "a");
  chain_link* file_scope = push_scope();
  // Nothing in the innermost set: an append variable joined at expansion.
  var_record* v = assign("V", "x", flavor_append, true);
  // The lookup goes to the scope's set directly. A lookup through the whole chain could not tell a
  // new scoped record from the global V.
  EXPECT_EQ(v, lookup_var_in_set("V", 1, file_scope->set));
  EXPECT_TRUE(v->append);
  EXPECT_TRUE(v->recursive);
  EXPECT_STREQ("x", v->value);
  // A second += extends it and stays an append variable.
  EXPECT_STREQ("x y", assign("V", "y", flavor_append, true)->value);
  EXPECT_TRUE(v->append);
  // A plain variable of the scope itself is extended like a global one.
  assign("W", "p", flavor_simple, true);
  // W is found in the innermost set itself, so "p" and "q" are joined right away and no append
  // mark is left for expansion to resolve.
  var_record* w = assign("W", "q", flavor_append, true);
  EXPECT_FALSE(w->append);
  EXPECT_STREQ("p q", w->value);
  pop_scope();
  // With the scope gone, the global V is seen again, and neither += has touched it.
  EXPECT_EQ("a", value_of("V"));
}

TEST_F(AssignTest, AssignmentsWhileAScopeIsPushedGoToTheGlobalSet) {
  push_scope();
  assign("G", "1", flavor_recursive);
  // The value is read after the pop, when the scope can no longer supply it, so finding "1" shows
  // that the record went to the global set.
  pop_scope();
  EXPECT_EQ("1", value_of("G"));
}

TEST_F(AssignTest, TryAssignmentExpandsTheName) {
  define("N", "ab");
  run::source_loc loc{"Makefile", 4};
  // The name is expanded before the variable is defined: N is "ab", so "$(N)X" becomes "abX". The
  // two blanks at the end belong to the value, and the location passed in is stored in the record.
  var_record* var = try_assignment(&loc, "$(N)X := v  ", origin_file, false);
  ASSERT_NE(nullptr, var);
  EXPECT_STREQ("abX", var->name);
  EXPECT_STREQ("v  ", var->value);
  EXPECT_STREQ("Makefile", var->defined_at.file);
  EXPECT_EQ(4ul, var->defined_at.line);
  // A rule line yields null rather than an error, so a caller can go on to read the text in
  // another way.
  EXPECT_EQ(nullptr, try_assignment(&loc, "all: dep", origin_file, false));
}

TEST_F(AssignTest, ReadAssignmentKeepsTheTemplateLocation) {
  var_record templ;
  templ.defined_at = run::source_loc{"Makefile", 9};
  ASSERT_EQ(&templ, read_assignment(&templ, "X += $(Y)"));
  EXPECT_STREQ("X", templ.name);
  EXPECT_EQ(flavor_append, templ.flavor);
  EXPECT_STREQ("$(Y)", templ.value);
  // The name is a heap string that the caller owns after read_assignment, so the test frees it.
  // Nothing was defined in a set that could release it later.
  std::free(templ.name);
}

TEST_F(AssignTest, EmptyNameIsFatal) {
  run::source_loc loc{"Makefile", 3};
  // EMPTY is undefined, so the name is empty only after expansion; the scan alone accepts an empty
  // name. The exit is checked in a child process, which lets the test run go on, and the expected
  // text is a regular expression, hence the escaped stars.
  EXPECT_EXIT(try_assignment(&loc, "$(EMPTY) = x", origin_file, false), testing::ExitedWithCode(2),
              "Makefile:3: \\*\\*\\* empty variable name.  Stop.");
}

}  // namespace
}  // namespace vars
