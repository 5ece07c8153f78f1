// The shell function through the command interpreter: output with its CR LF
// line ends folded, no result for a failing command, exported variables seen.
#include <cstdlib>
#include <string>

#include "../run/output_capture.h"
#include "exec/shell_choice.h"
#include "expand_fixture.h"

namespace {

using expand_test::ExpandFixture;

class WindowsFuncShellTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    output_test::reset_output_state();
    const char* path = std::getenv("PATH");
    vars::define_var("PATH", 4, path ? path : "", vars::origin_environment, true, nullptr, nullptr);
    vars::define_var("SHELL", 5, "cmd.exe", vars::origin_default, false, nullptr, nullptr);
    exec::reset_shell_choice();
    exec::shell_not_found = !exec::find_and_set_shell("cmd.exe");
  }
  void TearDown() override {
    exec::reset_shell_choice();
    ExpandFixture::TearDown();
  }
};

TEST_F(WindowsFuncShellTest, ShellOutput) {
  vars::define_var("EXPORTED", 8, "from make", vars::origin_command_line, false, nullptr, nullptr);
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"$(shell echo a& echo b)", "a b"},
      {"[$(shell exit /b 3)]", "[]"},
      // A command-line variable reaches recipes, not the shell function's
      // command, which gets the program's own environment.
      {"$(shell if defined EXPORTED (echo set) else (echo unset))", "unset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, expand(c.text));
  }
}

}  // namespace
