// The command-line builder: direct argument vectors for simple commands,
// the shell for everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../vars/var_test_fixture.h"
#include "exec/command_line.h"
#include "exec/recipe.h"
#include "exec/shell_choice.h"
#include "read/posix_mode.h"

namespace exec {
namespace {

class CommandLineTest : public vars::VarTest {
 protected:
  void SetUp() override {
    VarTest::SetUp();
    define("SHELL", "/bin/sh", vars::origin_default);
    reset_shell_choice();
    shell_not_found = !find_and_set_shell(nullptr);
    run::opt_just_print = 0;
  }
  void TearDown() override {
    run::opt_just_print = 0;
    VarTest::TearDown();
  }

  // The vector for `command` as words, or {"<null>"}.
  static std::vector<std::string> words(const char* command, std::string* rest = nullptr, uint8_t flags = 0) {
    std::string text(command);
    char* next = nullptr;
    char** argv = make_command_vector(text.data(), rest != nullptr ? &next : nullptr, nullptr, flags, nullptr);
    if (rest != nullptr) *rest = next != nullptr ? std::string(next) : std::string("<none>");
    if (argv == nullptr) return {"<null>"};
    std::vector<std::string> result;
    for (char** arg = argv; *arg != nullptr; ++arg) result.emplace_back(*arg);
    free_command_vector(argv);
    return result;
  }
  using list = std::vector<std::string>;
};

TEST_F(CommandLineTest, SimpleCommandsRunDirectly) {
  struct Case {
    const char* command;
    list want;
  };
  const Case cases[] = {
      {"touch a b", {"touch", "a", "b"}},
      {"  cc  -o 'x y' ''", {"cc", "-o", "x y", ""}},
      {"echo a\\ b c\\\\d", {"echo", "a b", "c\\d"}},
      {"echo one \\\n  two", {"echo", "one", "two"}},
      {"   ", {"<null>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(c.want, words(c.command));
  }
}

TEST_F(CommandLineTest, SpecialCharactersBuiltinsAndAssignmentsNeedTheShell) {
  struct Case {
    const char* command;
    list want;
  };
  const Case cases[] = {
      {"echo a | wc", {"/bin/sh", "-c", "echo a | wc"}},
      {"echo $HOME", {"/bin/sh", "-c", "echo $HOME"}},
      {"echo \"q\"", {"/bin/sh", "-c", "echo \"q\""}},
      {"cd dir", {"/bin/sh", "-c", "cd dir"}},
      {"exit", {"/bin/sh", "-c", "exit"}},
      {"X=1 prog", {"/bin/sh", "-c", "X=1 prog"}},
      {"echo 'it''s' > f", {"/bin/sh", "-c", "echo 'it''s' > f"}},
      {"a \\\n b; c", {"/bin/sh", "-c", "a \\\n b; c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(c.want, words(c.command));
  }
}

TEST_F(CommandLineTest, ANewlineEndsTheCommandWhenTheCallerWantsTheNext) {
  std::string rest;
  EXPECT_EQ((list{"echo", "a"}), words("echo a\necho b", &rest));
  EXPECT_EQ("\necho b", rest);
  EXPECT_EQ((list{"/bin/sh", "-c", "echo $x"}), words("echo $x\necho b", &rest));
  EXPECT_EQ("\necho b", rest);
}

TEST_F(CommandLineTest, ShellFlagsAndPosixMode) {
  define(".SHELLFLAGS", "-e -x");
  EXPECT_EQ((list{"/bin/sh", "-e", "-x", "touch a"}), words("touch a"));
  define(".SHELLFLAGS", "");
  reader::posix_mode = true;
  EXPECT_EQ((list{"/bin/sh", "-ec", "a;b"}), words("a;b"));
  reader::posix_mode = false;
}

TEST_F(CommandLineTest, DryRunGivesAnEmptyVectorForShellLines) {
  run::opt_just_print = 1;
  EXPECT_EQ(list{""}, words("a | b"));
  EXPECT_EQ((list{"/bin/sh", "-c", "a | b"}), words("a | b", nullptr, line_recursive));
  EXPECT_EQ((list{"touch", "x"}), words("touch x"));
}

TEST_F(CommandLineTest, NoOpAndShellNames) {
  std::string text = ":";
  char** argv = make_command_vector(text.data(), nullptr, nullptr, 0, nullptr);
  ASSERT_NE(nullptr, argv);
  EXPECT_TRUE(is_no_op_command(argv));
  free_command_vector(argv);
  for (const char* name : {"sh", "/usr/bin/bash", "BASH.EXE", "dash", "zsh.x"}) EXPECT_TRUE(is_unix_shell_name(name)) << name;
  for (const char* name : {"shell", "tcsh", "/bin/csh", "python"}) EXPECT_FALSE(is_unix_shell_name(name)) << name;
}

}  // namespace
}  // namespace exec
