// The functions that reach outside, where only a POSIX system can show them:
// a full disk (/dev/full) and shell commands run by /bin/sh.
#include <cstdlib>
#include <string>

#include "../run/output_capture.h"
#include "../support/scratch.h"
#include "exec/shell_choice.h"
#include "expand_fixture.h"
#include "run/messages.h"
#include "vars/functions_internal.h"

namespace {

using expand_test::ExpandFixture;
using FuncFileFullDiskTest = ExpandFixture;

TEST_F(FuncFileFullDiskTest, WriteFailsAtTheEnd) {
  static const run::source_loc line{"Makefile", 4};
  vars::reading_location = &line;
  // A full disk shows when the written text is flushed or closed.
  EXPECT_EXIT(expand("$(file >/dev/full,x)"), ::testing::ExitedWithCode(2),
              "^Makefile:4: \\*\\*\\* write: /dev/full: No space left on device\\.  Stop");
  EXPECT_EQ("", expand("$(file >>/dev/full)"));  // nothing written: nothing fails
}

class FuncShellTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    output_test::reset_output_state();
    // The shell function makes the makefile's PATH the program's own.
    const char* path = std::getenv("PATH");
    vars::define_var("PATH", 4, path ? path : "/usr/bin:/bin", vars::origin_environment, true, nullptr,
                     nullptr);
    // Commands are built as recipe lines are: the default shell must be known.
    vars::define_var("SHELL", 5, "/bin/sh", vars::origin_default, false, nullptr, nullptr);
    exec::reset_shell_choice();
    exec::shell_not_found = !exec::find_and_set_shell(nullptr);
  }
};

TEST_F(FuncShellTest, ShellOutput) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"$(shell echo a; echo b)", "a b"},          {"$(shell printf 'a\\n\\n\\n')", "a"},
      {"$(shell printf 'a\\r\\nb\\r\\n')", "a b"}, {"[$(shell exit 3)]", "[]"},
      {"[$(shell printf x; exit 3)]", "[x]"},      {"[$(shell )]", "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, expand(c.text));
  }
}

TEST_F(FuncShellTest, ShellThatCannotRunGivesNothing) {
  output_test::capture_streams streams;
  EXPECT_EQ("[]", expand("[$(shell printf 'not a result'; exit 127)]"));
  EXPECT_EQ("not a result", streams.err());
}

TEST_F(FuncShellTest, CommandGetsTheProgramsOwnEnvironment) {
  // Exported variables are for recipes: the command sees the process
  // environment as it is, and nothing exported is expanded for it.
  test_support::set_env("QOR_SHELL_TEST_OWN", "from the process");
  vars::define_var("FROM_LINE", 9, "from make", vars::origin_command_line, false, nullptr, nullptr);
  set("EXPANDED", "$(error EXPANDED was expanded)")->export_setting = vars::export_yes;
  EXPECT_EQ("[from the process] [] []",
            expand("$(shell echo \"[$$QOR_SHELL_TEST_OWN]\" \"[$$FROM_LINE]\" \"[$$EXPANDED]\")"));
  test_support::set_env("QOR_SHELL_TEST_OWN", nullptr);
}

TEST_F(FuncShellTest, ShellForAssignmentsKeepsAllButOneNewline) {
  char* result = vars::run_shell_command("printf 'a\\n\\n'", false);
  EXPECT_STREQ("a ", result);
  std::free(result);
}

}  // namespace
