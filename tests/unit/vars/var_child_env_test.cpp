// The environment of child processes: which variables are exported, which
// scope wins, SHELL and MAKELEVEL; and the variables defined at start.
#include <set>
#include <string>

#include "core/alloc.h"
#include "graph/file_table.h"
#include "platform/default_shell.h"
#include "run/run_state.h"
#include "var_test_fixture.h"

namespace vars {
namespace {

using ChildEnvTest = VarTest;

// The entries of build_child_env, sorted.
std::set<std::string> child_env(graph::file_node* file = nullptr) {
  char** env = build_child_env(file);
  std::set<std::string> entries;
  // The array ends with a null pointer. Each entry is copied into a string before the array is
  // freed, and the sorted set makes the expectations independent of the order in which variables
  // are visited.
  for (char** entry = env; *entry; ++entry) entries.insert(*entry);
  free_child_env(env);
  return entries;
}

// An explicit yes or no beats both the origin and export_all, and yes even passes a name such as
// "A-B". Left at the default, environment and command-line values go out by themselves, a makefile
// value needs export_all, and default or automatic ones stay behind even then. export_if_set drops
// a value only because its origin is default.
TEST_F(ChildEnvTest, ExportDecisions) {
  struct Case {
    const char* name;
    var_origin origin;
    export_state state;
    bool all;
    bool exported;
  };
  const Case cases[] = {
      {"V", origin_file, export_default, false, false},
      {"V", origin_file, export_default, true, true},
      {"V", origin_environment, export_default, false, true},
      {"V", origin_env_override, export_default, false, true},
      {"V", origin_command_line, export_default, false, true},
      {"V", origin_override, export_default, false, false},
      {"V", origin_default, export_default, true, false},
      {"V", origin_automatic, export_default, true, false},
      {"A-B", origin_command_line, export_default, true, false},
      {"A-B", origin_file, export_yes, false, true},
      {"V", origin_default, export_yes, false, true},
      {"V", origin_command_line, export_no, true, false},
      {"V", origin_default, export_if_set, true, false},
      {"V", origin_file, export_if_set, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " origin " << c.origin << " export " << c.state
                                    << (c.all ? " all" : ""));
    // The cases share the name V, so without a reset a stronger record would survive: the override
    // case is followed by one of origin default, which could not replace it.
    reset_variables_for_tests();
    export_all = c.all;
    define(c.name, "v", c.origin, false)->export_setting = c.state;
    std::set<std::string> env = child_env();
    EXPECT_EQ(c.exported, env.count(std::string(c.name) + "=v") == 1);
    // MAKELEVEL is in the environment in either case, so one entry means that the variable was
    // held back, and two that it went out.
    EXPECT_EQ(c.exported ? 2u : 1u, env.size());
  }
}

TEST_F(ChildEnvTest, MakelevelIsAlwaysTheNextLevel) {
  run::nesting_level = 3;
  define("MAKELEVEL", "7", origin_file)->export_setting = export_yes;
  // The child's level comes from nesting_level, 3 + 1 = 4. The variable's own 7 is ignored
  // although it is marked for export.
  EXPECT_EQ(std::set<std::string>{"MAKELEVEL=4"}, child_env());
}

TEST_F(ChildEnvTest, ShellReachesChildrenOnlyFromTheEnvironment) {
  define("SHELL", "/bin/mksh", origin_file)->export_setting = export_no;
  EXPECT_EQ(std::set<std::string>{"MAKELEVEL=1"}, child_env());
  // Filling env_shell_record stands for a SHELL found in the environment at start. Its value is
  // what the child gets, while the makefile's /bin/mksh stays private to this process.
  env_shell_record.name = core::strdup_or_die("SHELL");
  env_shell_record.name_length = 5;
  env_shell_record.value = core::strdup_or_die("/bin/bash");
  EXPECT_EQ((std::set<std::string>{"MAKELEVEL=1", "SHELL=/bin/bash"}), child_env());
}

TEST_F(ChildEnvTest, ValuesAndScopes) {
  define("Y", "why");
  define("REC", "$(Y)", origin_command_line, true);
  define("ENV", "$(Y)", origin_environment, true);
  define("OUTER", "global", origin_environment);
  define("TS", "global", origin_file)->export_setting = export_yes;
  test_file file("t");
  // The file's own set must exist before variables can be defined in file.vars->set below.
  init_file_scope(&file, true);
  define("OUTER", "inner", origin_environment, false, file.vars->set);
  var_record* ts = define("TS", "target", origin_file, false, file.vars->set);
  ts->target_scoped = true;
  // REC is expanded on the way out, but ENV came from the environment and is passed on as the
  // literal text "$(Y)". OUTER exists in both sets and the file's value wins. Y itself is missing,
  // being a makefile variable that was not exported.
  std::set<std::string> want = {"MAKELEVEL=1", "REC=why", "ENV=$(Y)", "OUTER=inner", "TS=target"};
  EXPECT_EQ(want, child_env(&file));
  // The target variable took the global export state for good.
  EXPECT_EQ(export_yes, ts->export_setting);
}

TEST_F(ChildEnvTest, TargetAppendIsJoinedWithTheInheritedValue) {
  define("CFLAGS", "-O2", origin_command_line);
  test_file file("t");
  init_file_scope(&file, true);
  {
    // The guard makes the file's scope current, so the target assignment lands in its set. It ends
    // with the block, before the environment is built, which shows that build_child_env finds the
    // scope from the file alone.
    current_scope_guard scope(file.vars);
    assign_var(nullptr, "CFLAGS", "-g", origin_file, flavor_append, true)->export_setting = export_yes;
  }
  // The file's record holds only "-g" as an append variable. The inherited "-O2" is put in front
  // when the child's value is made.
  EXPECT_EQ(1u, child_env(&file).count("CFLAGS=-O2 -g"));
}

TEST_F(ChildEnvTest, StartupVariables) {
  run::nesting_level = 2;
  define("SHELL", "/bin/from-env", origin_environment);
  define("MAKE_VERSION", "mine", origin_command_line);
  // SHELL and MAKE_VERSION are defined first because the test is about what start-up does with
  // earlier values: the environment's SHELL is replaced, the command line's MAKE_VERSION is kept.
  // MAKELEVEL is this process's own level, 2, not the 3 that a child would be given.
  define_startup_vars();
  EXPECT_EQ("2", value_of("MAKELEVEL"));
  EXPECT_EQ(origin_environment, find("MAKELEVEL")->origin);
  EXPECT_EQ("mine", value_of("MAKE_VERSION"));
  EXPECT_EQ(QORMAKE_HOST, value_of("MAKE_HOST"));
  EXPECT_EQ(platform::default_shell_name(), value_of("SHELL"));  // not the environment's
  EXPECT_EQ(origin_file, find("SHELL")->origin);
  EXPECT_EQ(export_if_set, find("MAKEFILES")->export_setting);
  // value_of returns the stored text, so these are the definitions themselves, unexpanded. They
  // must stay recursive, since "$<" and "$^" have a value only while a recipe is being prepared.
  EXPECT_EQ("$(patsubst %/,%,$(patsubst %\\,%,$(dir $<)))", value_of("<D"));
  EXPECT_EQ("$(notdir $^)", value_of("^F"));
  EXPECT_TRUE(find("+D")->recursive);
  EXPECT_EQ(origin_automatic, find("*F")->origin);
}

TEST_F(ChildEnvTest, CommandLineShellStaysAtStart) {
  define("SHELL", "/bin/dash", origin_command_line);
  define_startup_vars();
  // Start-up defines SHELL with makefile origin, which ranks below the command line, so the
  // earlier record survives with its origin.
  EXPECT_EQ("/bin/dash", value_of("SHELL"));
  EXPECT_EQ(origin_command_line, find("SHELL")->origin);
}

}  // namespace
}  // namespace vars
