// decode_switches on the command line: switch rows, numbers, debug words,
// output-sync types, goals, assignments and command-line file names.
#include <climits>

#include "options_fixture.h"
#include "run/settings.h"

namespace driver {
namespace {

using Options = OptionsFixture;
using OptionsDeathTest = OptionsFixture;

// Most tests pass an argument list to decode, which puts a program-name slot in front and runs
// decode_switches, then read the outcome from run::settings, the goal list or global variables.
// These are process-wide, so the tables of argument lists call fresh_state before each row, while
// one debug test decodes twice without it to show accumulation. Death tests expect exit status 2
// and a given message. The file-name tests call command_line_file directly.
TEST_F(Options, FlagsAndLists) {
  decode({"-k", "-S", "-s", "--touch", "-I", "inc", "--include-dir=./lib", "--eval=X := 1", "-bm"});
  EXPECT_EQ(0, run::settings.keep_going);  // -S after -k
  EXPECT_EQ(1, run::settings.silent);
  EXPECT_EQ(1, run::settings.touch);
  EXPECT_EQ("inc|lib", joined(run::settings.include_dirs));
  EXPECT_EQ("X := 1", joined(run::settings.eval_texts));
  // Here inc was consumed as the value of -I, so no word is left to become a goal.
  EXPECT_EQ(nullptr, run::goal_list);
}

TEST_F(Options, JobCounts) {
  struct Case {
    std::vector<const char*> args;
    unsigned want;
    const char* goals;
  };
  // A separate word is taken as the count only when it is a number: "-j 8" gives 8, but "-j all"
  // gives 0 and makes all a goal. A bare -j gives 0 and replaces an earlier 2. The twenty-digit
  // count stops at UINT_MAX instead of wrapping.
  const Case cases[] = {
      {{"-j4"}, 4, "<undefined>"},       {{"-j", "8"}, 8, "<undefined>"},
      {{"-j", "all"}, 0, "all"},         {{"-j"}, 0, "<undefined>"},
      {{"--jobs=3"}, 3, "<undefined>"},  {{"--jobs", "3"}, 3, "<undefined>"},
      {{"-j007"}, 7, "<undefined>"},     {{"-j99999999999999999999"}, UINT_MAX, "<undefined>"},
      {{"-j2", "-j"}, 0, "<undefined>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    fresh_state();
    decode(c.args);
    EXPECT_EQ(c.want, run::settings.job_slot_limit);
    EXPECT_EQ(c.goals, value_of("MAKECMDGOALS"));
  }
}

TEST_F(Options, LoadLimits) {
  struct Case {
    std::vector<const char*> args;
    double want;
    const char* goals;
  };
  // A bare -l gives -1.0 and cancels an earlier limit: in "-l3 -l x", x is no number, so it
  // becomes a goal and the 3 is dropped.
  const Case cases[] = {
      {{"-l", "2.5"}, 2.5, "<undefined>"},    {{"-l.5"}, 0.5, "<undefined>"},
      {{"-l"}, -1.0, "<undefined>"},          {{"-l3", "-l", "x"}, -1.0, "x"},
      {{"--max-load=4"}, 4.0, "<undefined>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    fresh_state();
    decode(c.args);
    EXPECT_EQ(c.want, run::settings.max_load);
    EXPECT_EQ(c.goals, value_of("MAKECMDGOALS"));
  }
}

TEST_F(Options, DebugWords) {
  struct Case {
    std::vector<const char*> args;
    unsigned want;
  };
  // Words are split at commas or blanks and read by their first letter in either case, so "jv" is
  // just jobs. The v word brings the basic bit along, j does not. An n clears what came before it:
  // "-d" and then "n,j" leaves jobs alone. One trailing comma is accepted.
  const Case cases[] = {
      {{"--debug"}, run::debug_basic},
      {{"--debug=jv"}, run::debug_jobs},
      {{"--debug=j,v"}, run::debug_jobs | run::debug_basic | run::debug_verbose},
      {{"--debug=basic,verbose"}, run::debug_basic | run::debug_verbose},
      {{"--debug=b v"}, run::debug_basic | run::debug_verbose},
      {{"--debug=I", "--debug=M"}, run::debug_basic | run::debug_implicit | run::debug_makefiles},
      {{"--debug=all"}, run::debug_all},
      {{"-d"}, run::debug_all},
      {{"-d", "--debug=n,j"}, run::debug_jobs},
      {{"--debug=a,none"}, 0},
      {{"--debug=j,"}, run::debug_jobs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    fresh_state();
    decode(c.args);
    EXPECT_EQ(c.want, run::settings.debug_mask);
    // The table check follows the final mask, so "a,none" must leave it off.
    EXPECT_EQ(c.want != 0, run::settings.verify_file_table);
  }
}

TEST_F(Options, DebugNoneClearsDashD) {
  decode({"-d", "--debug=n"});
  EXPECT_EQ(0u, run::settings.debug_mask);
  EXPECT_EQ(0, run::settings.debug_all);
}

TEST_F(Options, DebugBitsAccumulateAcrossDecodings) {
  decode({"--debug=j"});
  // No reset in between: the jobs bit of the first decoding must survive the second.
  decode({"--debug=v"});
  EXPECT_EQ(run::debug_jobs | run::debug_basic | run::debug_verbose, run::settings.debug_mask);
}

TEST_F(OptionsDeathTest, UnknownDebugWordIsFatal) {
  EXPECT_EXIT(decode({"--debug=b,zap"}), testing::ExitedWithCode(2), "unknown debug level specification 'zap'");
  // Only one comma is skipped after b, so the next word starts at the second comma and the message
  // quotes ",v".
  EXPECT_EXIT(decode({"--debug=b,,v"}), testing::ExitedWithCode(2), "unknown debug level specification ',v'");
}

TEST_F(Options, OutputSyncTypes) {
  struct Case {
    std::vector<const char*> args;
    run::sync_type want;
    const char* goals;
  };
  // The type must be attached to the switch: in "-O target" the second word is a goal, and the
  // bare -O itself means target. The last switch wins.
  const Case cases[] = {
      {{"-O"}, run::sync_type::target, "<undefined>"},
      {{"-O", "target"}, run::sync_type::target, "target"},
      {{"-Orecurse"}, run::sync_type::recurse, "<undefined>"},
      {{"--output-sync=line"}, run::sync_type::line, "<undefined>"},
      {{"-Oline", "-Onone"}, run::sync_type::none, "<undefined>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    fresh_state();
    decode(c.args);
    EXPECT_EQ(c.want, run::settings.sync_mode);
    EXPECT_EQ(c.goals, value_of("MAKECMDGOALS"));
  }
}

TEST_F(OptionsDeathTest, UnknownOutputSyncTypeIsFatal) {
  EXPECT_EXIT(decode({"-Obogus"}), testing::ExitedWithCode(2), "unknown output-sync type 'bogus'");
}

TEST_F(Options, MakefileOrigins) {
  decode({"-f", "a.mk", "-kfb.mk", "--file=./c.mk", "--makef", "d.mk", "--", "-fe.mk"});
  EXPECT_EQ("a.mk|b.mk|c.mk|d.mk", joined(run::settings.makefiles));
  // Indexes count the program name as 0, so a.mk is argument 2. In "-kfb.mk" the value starts at
  // offset 3, and after "--file=" at offset 7, before the "./" that the makefile list drops. After
  // "--", "-fe.mk" is a goal and gets no entry.
  const makefile_arg_origin want[] = {{2, 0, false}, {3, 3, false}, {4, 7, true}, {6, 0, true}};
  ASSERT_EQ(4u, makefile_arg_origins.size());
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(want[i].arg_index, makefile_arg_origins[i].arg_index);
    EXPECT_EQ(want[i].value_offset, makefile_arg_origins[i].value_offset);
    EXPECT_EQ(want[i].long_form, makefile_arg_origins[i].long_form);
  }
  EXPECT_EQ("-fe.mk", value_of("MAKECMDGOALS"));
}

TEST_F(Options, GoalsInOrder) {
  decode({"b", "-k", "./a", "-", "a", "./"});
  std::string names;
  for (const graph::prereq* goal = run::goal_list; goal != nullptr; goal = goal->next) {
    names += goal->file->name;
    // A "!" in the result would reveal a goal whose file is not marked as coming from the command
    // line.
    names += goal->file->from_command_line ? ";" : "!";
  }
  EXPECT_EQ("b;a;a;./;", names);
  EXPECT_EQ("b a a ./", value_of("MAKECMDGOALS"));
  // "./a" and "a" share one file entry, yet both stay in the goal list and in MAKECMDGOALS.
  EXPECT_EQ(run::goal_list->next->file, run::goal_list->next->next->file);
}

TEST_F(Options, AssignmentsNewestFirstWithoutRepeats) {
  decode({"A=1", "B:=2", "goal", "A=3"});
  std::string names;
  for (const run::assignment_link* link = run::command_line_assignments; link != nullptr; link = link->next) {
    names += link->var->name;
  }
  // A=3 updates the link that A=1 made without moving it, so B, added later, still comes first.
  EXPECT_EQ("BA", names);
  EXPECT_EQ("3", value_of("A"));
  EXPECT_EQ(vars::origin_command_line, vars::lookup_var("B", 1)->origin);
  EXPECT_EQ("goal", value_of("MAKECMDGOALS"));
}

TEST_F(Options, CommandLineFileNames) {
  // HOME is fixed here so that the "~" rows do not depend on the user running the tests.
  set_var("HOME", "/home/u");
  struct Case {
    const char* text;
    const char* want;
  };
  // Leading "./" goes repeatedly, with extra slashes, but "./" alone stays because nothing would
  // remain. An inner "./" and the name of an unknown user are left as written.
  const Case cases[] = {
      {"foo", "foo"},
      {"./foo", "foo"},
      {".//foo", "foo"},
      {"././foo", "foo"},
      {"./", "./"},
      {".", "."},
      {"../x", "../x"},
      {"~", "/home/u"},
      {"~/src", "/home/u/src"},
      {"a/./b", "a/./b"},
      {"~no_such_user_q/x", "~no_such_user_q/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* name = command_line_file(c.text);
    EXPECT_STREQ(c.want, name);
    // This compares addresses, not text: the result must be the interned copy itself.
    EXPECT_EQ(core::intern_string(c.want), name);
  }
}

TEST_F(OptionsDeathTest, EmptyFileNameIsFatal) {
  EXPECT_EXIT(command_line_file(""), testing::ExitedWithCode(2), "empty string invalid as file name");
}

}  // namespace
}  // namespace driver
