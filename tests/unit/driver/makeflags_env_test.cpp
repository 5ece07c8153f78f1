// decode_env_switches: word splitting of MAKEFLAGS, the leading "-" rule and
// the quiet treatment of what the environment may not set.
#include "options_fixture.h"
#include "run/settings.h"

namespace driver {
namespace {

using MakeflagsEnv = OptionsFixture;

// Stores the value unexpanded under the nine-character name and then decodes it, so references and
// "$$" are resolved during decoding.
void decode_makeflags(const char* value) {
  vars::define_var("MAKEFLAGS", 9, value, vars::origin_environment, true, nullptr, nullptr);
  decode_env_switches("MAKEFLAGS", 9);
}

TEST_F(MakeflagsEnv, LettersAndAssignments) {
  struct Case {
    const char* value;
    int keep_going;
    int silent;
    const char* foo;
  };
  // Expansion comes before unquoting: in "FOO=\$$x" the "$$" first becomes "$", then the backslash
  // is dropped, leaving "$x". A backslash also protects a blank or another backslash, while a lone
  // one at the very end is kept.
  const Case cases[] = {
      {"ks", 1, 1, "<undefined>"},    {"  ks", 1, 1, "<undefined>"},
      {"-k -s", 1, 1, "<undefined>"}, {"FOO=bar", 0, 0, "bar"},
      {"FOO=bar k", 0, 0, "bar"},  // the dash goes only before the first word
      {"k FOO=bar", 1, 0, "bar"},     {"k -- FOO=a\\ b\\\\c", 1, 0, "a b\\c"},
      {"k -- FOO=a\\", 1, 0, "a\\"},  {"k FOO=\\$$x", 1, 0, "$x"},
      {"", 0, 0, "<undefined>"},      {"   ", 0, 0, "<undefined>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    fresh_state();
    decode_makeflags(c.value);
    EXPECT_EQ(c.keep_going, run::settings.keep_going);
    EXPECT_EQ(c.silent, run::settings.silent);
    EXPECT_EQ(c.foo, value_of("FOO"));
    // Plain words such as the "k" after "FOO=bar" are dropped and do not become goals.
    EXPECT_EQ(nullptr, run::goal_list);
  }
}

TEST_F(MakeflagsEnv, AssignmentIsRemembered) {
  decode_makeflags("s -- FOO=1");
  ASSERT_NE(nullptr, run::command_line_assignments);
  EXPECT_STREQ("FOO", run::command_line_assignments->var->name);
  // An assignment found in MAKEFLAGS ranks as a command-line one, although the text came from the
  // environment.
  EXPECT_EQ(vars::origin_command_line, run::command_line_assignments->var->origin);
}

TEST_F(MakeflagsEnv, ValueIsExpanded) {
  set_var("FLAGS", "k");
  // The reference expands to "k" before the words are split, so the decoder sees "ks".
  decode_makeflags("$(FLAGS)s");
  EXPECT_EQ(1, run::settings.keep_going);
  EXPECT_EQ(1, run::settings.silent);
}

TEST_F(MakeflagsEnv, RowsWithoutEnvironmentBitAreConsumedAndIgnored) {
  // Each ignored option still takes its argument, so "x.mk", "dir", "old" and "new" are not
  // misread as separate words. --eval does take effect, and its value runs from the first '=' to
  // the end: "X=1".
  decode_makeflags("k -f x.mk -h -C dir -o old -W new goal --eval=X=1");
  EXPECT_EQ(1, run::settings.keep_going);
  EXPECT_EQ(0u, run::settings.makefiles.count);
  EXPECT_EQ(0u, run::settings.directories.count);
  EXPECT_EQ(0u, run::settings.old_files.count);
  EXPECT_EQ(0u, run::settings.new_files.count);
  EXPECT_EQ(0, run::settings.help);
  EXPECT_EQ("X=1", joined(run::settings.eval_texts));
  EXPECT_EQ(nullptr, run::goal_list);
}

TEST_F(MakeflagsEnv, ErrorsAreIgnored) {
  testing::internal::CaptureStderr();
  // One bad letter does not cancel its word: 'k' counts although 'x' is unknown. A job count of 0
  // and an empty jobserver name are refused and leave the settings as they were.
  decode_makeflags("kx --bogus -j0 --jobserver-fds=");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, run::settings.keep_going);
  EXPECT_EQ(1u, run::settings.job_slot_limit);
  EXPECT_EQ(nullptr, run::settings.jobserver_name);
  // Only the scanner's own messages are ruled out; other text on stderr would not fail the test.
  EXPECT_EQ(std::string::npos, errors.find("invalid option"));
  EXPECT_EQ(std::string::npos, errors.find("unrecognized"));
}

TEST_F(MakeflagsEnv, TrailingBlankGivesAnEmptyWord) {
  // The empty last word is taken as -j's number and rejected, so the count stays.
  testing::internal::CaptureStderr();
  decode_makeflags(" -j ");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1u, run::settings.job_slot_limit);
  // Without the trailing blank there is no further word, so -j stands without a number and sets
  // the limit to 0.
  decode_makeflags(" -j");
  EXPECT_EQ(0u, run::settings.job_slot_limit);
}

TEST_F(MakeflagsEnv, JobserverRoundTrip) {
  run::settings.job_slot_limit = 0;
  run::settings.jobserver_name = strdup("qormake_semaphore_77");
  run::settings.keep_going = true;
  build_makeflags(true, false);
  // Clears the settings but must leave the MAKEFLAGS variable in place, as the decoder reads back
  // what build_makeflags stored there.
  reset_options_for_tests();
  decode_env_switches("MAKEFLAGS", 9);
  EXPECT_EQ(1, run::settings.keep_going);
  EXPECT_EQ(0u, run::settings.job_slot_limit);
  ASSERT_NE(nullptr, run::settings.jobserver_name);
  EXPECT_STREQ("qormake_semaphore_77", run::settings.jobserver_name);
}

}  // namespace
}  // namespace driver
