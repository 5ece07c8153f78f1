// Target- and pattern-specific assignments written after a rule's colon.
#include <csetjmp>

#include "rule_fixture.h"
#include "run/exit.h"
#include "vars/function_table.h"

namespace reader {
namespace {

// Reads assignments written after a rule's colon and checks where they land: in the variable set
// of the target's file entry or, for a target with %, in the list of pattern assignments. own_var
// looks only in the target's own set, so a global of the same name cannot satisfy a check. For
// readings that end in a fatal error, read_until_fatal installs back_from_fatal, which jumps
// through this buffer. The buffer is usable only while the read_until_fatal call that filled it is
// still running.
std::jmp_buf fatal_jump;

// The value 1 makes setjmp return non-zero, so the reading is not started again.
[[noreturn]] void back_from_fatal(int) { std::longjmp(fatal_jump, 1); }

// Reads `makefile` as RuleTest::read does, with a fatal error ending only the
// reading; returns standard error.
std::string read_until_fatal(const char* makefile) {
  output_test::capture_streams streams;
  // A writable copy, since the reader gets a non-const pointer. It and the capture are built
  // before setjmp, so the jump back leaves both intact.
  std::string copy = makefile;
  const run::source_loc loc{"Makefile", 1};
  run::set_exit_interceptor(back_from_fatal);
  if (setjmp(fatal_jump) == 0) eval_text(copy.data(), &loc);
  // Reached after a normal end and after a jump. The interceptor must go, or a later fatal error
  // would jump into a frame that no longer exists.
  run::set_exit_interceptor(nullptr);
  run::clear_exit_steps();
  return streams.err();
}

// The record of `name` in the file's own variable set, or null.
const vars::var_record* own_var(const graph::file_node* file, const char* name) {
  if (!file || !file->vars) return nullptr;
  return vars::lookup_var_in_set(name, std::strlen(name), file->vars->set);
}

TEST_F(RuleTest, TargetSpecificAssignments) {
  struct Case {
    const char* makefile;
    const char* target;
    const char* name;
    const char* value;
    bool append;
    bool recursive;
  };
  // After an assignment operator a semicolon belongs to the value, so "X = a; b" gives "a; b" and
  // no recipe. := expands at once and stores y for $(Y). += stores just "-g" and sets append,
  // leaving the joining for later. A continued line folds to one space.
  const Case cases[] = {
      {"foo.o: CFLAGS += -g\n", "foo.o", "CFLAGS", "-g", true, true},
      {"foo: X = a; b\n", "foo", "X", "a; b", false, true},
      {"foo: X := $(Y)\n", "foo", "X", "y", false, false},
      {"a b: X = 1\n", "b", "X", "1", false, true},
      {"foo: override X = o\n", "foo", "X", "o", false, true},
      {"foo: private export X = p\n", "foo", "X", "p", false, true},
      {"foo: X = a \\\n  b ; c \\\n d\n", "foo", "X", "a b ; c d", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.makefile);
    SetUp();
    define("Y", "y");
    read(c.makefile);
    const vars::var_record* var = own_var(file(c.target), c.name);
    ASSERT_NE(nullptr, var);
    EXPECT_STREQ(c.value, var->value);
    EXPECT_EQ(c.append, var->append);
    EXPECT_EQ(c.recursive, var->recursive);
    EXPECT_TRUE(var->target_scoped);
    // An assignment enters the target in the table without declaring it as a target of a rule.
    EXPECT_FALSE(file(c.target)->declared_target);
  }
}

TEST_F(RuleTest, TargetSpecificModifiers) {
  // Three lines fill one set. The plain Z shows that modifiers of the earlier lines do not carry
  // over.
  read("foo: private export X = p\nfoo: override Y = o\nfoo: Z = z\n");
  const graph::file_node* foo = file("foo");
  EXPECT_TRUE(own_var(foo, "X")->is_private);
  EXPECT_EQ(vars::export_yes, own_var(foo, "X")->export_setting);
  EXPECT_EQ(vars::origin_override, own_var(foo, "Y")->origin);
  EXPECT_EQ(vars::origin_file, own_var(foo, "Z")->origin);
  EXPECT_EQ(vars::export_default, own_var(foo, "Z")->export_setting);
  EXPECT_FALSE(own_var(foo, "Z")->is_private);
}

TEST_F(RuleTest, CommandLineValueWinsUnlessOverride) {
  define("X", "cmd", vars::origin_command_line);
  read("foo: X += mine\nbar: override X = mine\n");
  const vars::var_record* foo = own_var(file("foo"), "X");
  ASSERT_NE(nullptr, foo);
  // The target's record takes the command-line value instead of "mine", and append is off, so
  // nothing is to be joined to it.
  EXPECT_STREQ("cmd", foo->value);
  EXPECT_EQ(vars::origin_command_line, foo->origin);
  EXPECT_FALSE(foo->append);
  EXPECT_STREQ("mine", own_var(file("bar"), "X")->value);
}

TEST_F(RuleTest, ConditionalAssignmentLeavesAGlobalAlone) {
  // G already has a value, so ?= assigns nothing. The marks of a target-specific variable must not
  // fall on the global record found instead.
  read("export G = 1\nfoo: G ?= 2\n");
  const vars::var_record* global = vars::lookup_var_in_set("G", 1, &vars::global_set);
  ASSERT_NE(nullptr, global);
  EXPECT_EQ(vars::export_yes, global->export_setting);
  EXPECT_FALSE(global->target_scoped);
}

TEST_F(RuleTest, DoubleColonTargetVariablesGoToTheHead) {
  // The assignment uses a single colon on a double-colon target; it goes to the first entry of the
  // chain and is not copied to the second.
  read("a:: x\na:: y\na: V = 1\n");
  EXPECT_NE(nullptr, own_var(file("a"), "V"));
  EXPECT_EQ(nullptr, own_var(file("a")->chain_next, "V"));
}

TEST_F(RuleTest, PatternSpecificAssignments) {
  define("Y", "y");
  read("%.o: CFLAGS += -g\nlib/%: A := $(Y)\n%.c %.h: B = $(Y)\n");
  struct Want {
    const char* pattern;
    const char* name;
    const char* value;
    vars::var_flavor flavor;
  };
  // lib/% is read second but comes last, with five characters against three. The line with two
  // patterns makes two entries. := has stored y, while = keeps $(Y) unexpanded.
  const Want wants[] = {
      {"%.o", "CFLAGS", "-g", vars::flavor_append},
      {"%.c", "B", "$(Y)", vars::flavor_recursive},
      {"%.h", "B", "$(Y)", vars::flavor_recursive},
      {"lib/%", "A", "y", vars::flavor_simple},
  };
  // The list is ordered by pattern length, then by definition.
  const vars::pattern_assignment* entry = vars::pattern_assignments;
  for (const Want& w : wants) {
    SCOPED_TRACE(w.pattern);
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ(w.pattern, entry->pattern);
    EXPECT_STREQ(w.name, entry->template_var.name);
    EXPECT_STREQ(w.value, entry->template_var.value);
    EXPECT_EQ(w.flavor, entry->template_var.flavor);
    EXPECT_EQ(vars::origin_file, entry->template_var.origin);
    EXPECT_TRUE(entry->template_var.target_scoped);
    EXPECT_STREQ("Makefile", entry->template_var.defined_at.file);
    entry = entry->next;
  }
  EXPECT_EQ(nullptr, entry);
  // An assignment to a pattern makes neither a file entry nor a pattern rule.
  EXPECT_EQ(nullptr, file("%.o"));
  EXPECT_EQ(nullptr, graph::pattern_rules);
}

// A fatal error while a pattern-specific assignment is stored leaves the
// pattern list holding only texts it owns, so releasing the list afterwards
// (as a harness that keeps the process does) frees nothing it does not own.
TEST_F(RuleTest, PatternTemplateOwnsItsTextsWhenTheRunEnds) {
  // The first text fails while the value is expanded, which := does at once, and the second while
  // the name is expanded.
  for (const char* makefile : {"%.o: X := $(error boom)\n", "%.o: $(error boom) = 1\n"}) {
    SCOPED_TRACE(makefile);
    SetUp();
    // Needed so that $(error ...) is run as a function.
    vars::init_function_table();
    EXPECT_NE(std::string::npos, read_until_fatal(makefile).find("*** boom.  Stop."));
    // No expectation follows: the release itself is the check, as freeing a text the list does not
    // own would show here.
    vars::reset_variables_for_tests();
  }
}

}  // namespace
}  // namespace reader
