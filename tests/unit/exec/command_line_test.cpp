// The command-line builder: direct argument vectors for simple commands,
// the shell for everything else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/scratch.h"
#include "../vars/var_test_fixture.h"
#include "exec/command_line.h"
#include "graph/recipe.h"
#include "exec/shell_choice.h"
#include "read/posix_mode.h"

namespace exec {
namespace {

// Each test hands a command text to make_command_vector through words() and compares the resulting
// arguments. A simple command comes back as its own words; other commands come back as the shell,
// its flags and the untouched line. SetUp creates the shell file before selecting it, because the
// expected vectors contain its path. Tests that change dry-run or POSIX mode alter globals, which
// are put back afterwards.
class CommandLineTest : public vars::VarTest {
 protected:
  void SetUp() override {
    VarTest::SetUp();
    // A Unix-style shell file of our own, never run: the vectors name it, and
    // it exists on every system the tests run on.
    ASSERT_TRUE(test_support::write_file(shell_));
    std::filesystem::permissions(shell_, std::filesystem::perms::owner_all);
    define("SHELL", shell_.c_str(), vars::origin_default);
    // Drops the shell an earlier test selected before looking up this one.
    reset_shell_choice();
    shell_not_found = !find_and_set_shell(shell_.c_str());
    ASSERT_FALSE(shell_not_found);
    run::settings.just_print = false;
  }
  void TearDown() override {
    run::settings.just_print = false;
    VarTest::TearDown();
  }

  // The vector for `command` as words, or {"<null>"}.
  static std::vector<std::string> words(const char* command, std::string* rest = nullptr, uint8_t flags = 0) {
    // The builder takes a writable buffer and next points into it, so the rest is copied out
    // before this string goes away.
    std::string text(command);
    char* next = nullptr;
    char** argv = make_command_vector(text.data(), rest != nullptr ? &next : nullptr, nullptr, flags, nullptr);
    if (rest != nullptr) *rest = next != nullptr ? std::string(next) : std::string("<none>");
    // Kept distinct from a vector holding one empty word, which is what a dry run gives.
    if (argv == nullptr) return {"<null>"};
    std::vector<std::string> result;
    for (char** arg = argv; *arg != nullptr; ++arg) result.emplace_back(*arg);
    free_command_vector(argv);
    return result;
  }
  using list = std::vector<std::string>;

  // Must stay declared before shell_, whose initialiser uses it; members are initialised in
  // declaration order.
  test_support::scratch_dir scratch_{"command_line"};
  const std::string shell_ = scratch_ / "bin/sh";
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
  // The line reaches the shell as one argument with quotes and backslash-newlines intact. Double
  // quotes alone are enough to need the shell, as is a lone built-in such as exit.
  const Case cases[] = {
      {"echo a | wc", {shell_, "-c", "echo a | wc"}},
      {"echo $HOME", {shell_, "-c", "echo $HOME"}},
      {"echo \"q\"", {shell_, "-c", "echo \"q\""}},
      {"cd dir", {shell_, "-c", "cd dir"}},
      {"exit", {shell_, "-c", "exit"}},
      {"X=1 prog", {shell_, "-c", "X=1 prog"}},
      {"echo 'it''s' > f", {shell_, "-c", "echo 'it''s' > f"}},
      {"a \\\n b; c", {shell_, "-c", "a \\\n b; c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(c.want, words(c.command));
  }
}

TEST_F(CommandLineTest, ANewlineEndsTheCommandWhenTheCallerWantsTheNext) {
  std::string rest;
  EXPECT_EQ((list{"echo", "a"}), words("echo a\necho b", &rest));
  // The rest starts at the newline itself, not after it.
  EXPECT_EQ("\necho b", rest);
  EXPECT_EQ((list{shell_, "-c", "echo $x"}), words("echo $x\necho b", &rest));
  EXPECT_EQ("\necho b", rest);
}

TEST_F(CommandLineTest, ShellFlagsAndPosixMode) {
  define(".SHELLFLAGS", "-e -x");
  // Flags other than the default send even a simple command through the shell, and each flag is a
  // separate argument.
  EXPECT_EQ((list{shell_, "-e", "-x", "touch a"}), words("touch a"));
  define(".SHELLFLAGS", "");
  reader::posix_mode = true;
  // With empty flags, POSIX mode supplies "-ec".
  EXPECT_EQ((list{shell_, "-ec", "a;b"}), words("a;b"));
  reader::posix_mode = false;
}

TEST_F(CommandLineTest, DryRunGivesAnEmptyVectorForShellLines) {
  run::settings.just_print = true;
  // A dry run gives one empty word instead of the shell vector. A line flagged recursive still
  // gets the full vector, and so does a direct command.
  EXPECT_EQ(list{""}, words("a | b"));
  EXPECT_EQ((list{shell_, "-c", "a | b"}), words("a | b", nullptr, graph::line_recursive));
  EXPECT_EQ((list{"touch", "x"}), words("touch x"));
}

TEST_F(CommandLineTest, NoOpAndShellNames) {
  std::string text = ":";
  char** argv = make_command_vector(text.data(), nullptr, nullptr, 0, nullptr);
  ASSERT_NE(nullptr, argv);
  EXPECT_TRUE(is_no_op_command(argv));
  free_command_vector(argv);
  // The directory, the letter case and the extension are ignored, but the remaining name must
  // match whole: "shell" and "tcsh" do not count.
  for (const char* name : {"sh", "/usr/bin/bash", "BASH.EXE", "dash", "zsh.x"})
    EXPECT_TRUE(is_unix_shell_name(name)) << name;
  for (const char* name : {"shell", "tcsh", "/bin/csh", "python"})
    EXPECT_FALSE(is_unix_shell_name(name)) << name;
}

}  // namespace
}  // namespace exec
