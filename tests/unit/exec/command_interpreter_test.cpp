// The direct parse for both kinds of shell, and command lines built while the
// command interpreter is the shell (forced here, so that these run anywhere).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../vars/var_test_fixture.h"
#include "exec/command_line.h"
#include "graph/recipe.h"
#include "exec/shell_choice.h"
#include "exec/simple_command_internal.h"

namespace exec {
namespace {

using list = std::vector<std::string>;

// The words of `text` in the mode, or {"<give up>"} / {"<nothing>"}.
list parse(const char* text, bool unixy_mode) {
  word_list words;
  switch (parse_simple_command(text, nullptr, unixy_mode, &words)) {
    case parse_outcome::give_up:
      return {"<give up>"};
    case parse_outcome::nothing:
      return {"<nothing>"};
    case parse_outcome::words:
      break;
  }
  list result;
  for (size_t start : words.starts) result.emplace_back(words.text.c_str() + start);
  return result;
}

const list give_up = {"<give up>"};

TEST(SimpleCommand, BothModes) {
  struct Case {
    const char* text;
    list interpreter;
    list unixy;
  };
  const Case cases[] = {
      // Built-ins: the interpreter's first word in any letter case; a lone
      // word only exactly.
      {"echo hi there", give_up, {"echo", "hi", "there"}},
      {"Echo hi", give_up, {"Echo", "hi"}},
      {"ECHO", {"ECHO"}, {"ECHO"}},
      {"echo", give_up, {"echo"}},
      {"COPY a b", give_up, {"COPY", "a", "b"}},
      {"if exist f del f", give_up, give_up},
      {"type f", give_up, {"type", "f"}},
      {"cd dir", give_up, give_up},
      {":", give_up, give_up},
      {"prog echo", {"prog", "echo"}, {"prog", "echo"}},
      // Special characters differ.
      {"prog a|b", give_up, give_up},
      {"prog a>b", give_up, give_up},
      {"prog $x;y*", {"prog", "$x;y*"}, give_up},
      {"prog \\&", {"prog", "&"}, {"prog", "&"}},
      // Quotes and backslashes.
      {"prog a ''", {"prog", "a", ""}, {"prog", "a", ""}},
      {"prog a \"\"", {"prog", "a", ""}, give_up},  // '"' is special to a Unix-style shell
      {"prog a\\\\b", {"prog", "a\\b"}, {"prog", "a\\b"}},
      {"C:\\dir\\prog.exe /c", {"C:\\dir\\prog.exe", "/c"}, {"C:\\dir\\prog.exe", "/c"}},
      {"prog dir\\ x", {"prog", "dir\\", "x"}, {"prog", "dir x"}},
      {"prog \"a\\\"b\"", {"prog", "a\"b"}, give_up},
      {"prog \"a$b\"", {"prog", "a$b"}, give_up},
      {"prog 'a b'", {"prog", "a b"}, {"prog", "a b"}},
      {"prog \"a\\\nb\"", {"prog", "ab"}, give_up},
      {"prog 'a\\\nb'", {"prog", "ab"}, {"prog", "a\\\nb"}},
      {"prog \"open", give_up, give_up},
      // Assignments before the command.
      {"X=1 prog", give_up, give_up},
      {"prog X=1", {"prog", "X=1"}, {"prog", "X=1"}},
      {"\\\n ", {"<nothing>"}, {"<nothing>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.interpreter, parse(c.text, false));
    EXPECT_EQ(c.unixy, parse(c.text, true));
  }
}

TEST(SimpleCommand, ANewlineEndsTheCommandWhenTheCallerWantsTheNext) {
  word_list words;
  std::string text = "ECHO\nprog b";
  char* next = nullptr;
  EXPECT_EQ(parse_outcome::words, parse_simple_command(text.data(), &next, false, &words));
  ASSERT_NE(nullptr, next);
  EXPECT_STREQ("\nprog b", next);
  text = "prog \"a\nb\"";
  next = nullptr;
  EXPECT_EQ(parse_outcome::give_up, parse_simple_command(text.data(), &next, false, &words));
  EXPECT_STREQ("\nb\"", next);
}

class CommandInterpreterTest : public vars::VarTest {
 protected:
  void SetUp() override {
    VarTest::SetUp();
    reset_shell_choice();
    has_command_interpreter = true;
    ASSERT_TRUE(find_and_set_shell("C:\\x\\cmd.exe"));
    shell_not_found = false;
    define("SHELL", default_shell.c_str(), vars::origin_default);
    run::settings.just_print = false;
  }
  void TearDown() override {
    run::settings.just_print = false;
    reset_shell_choice();
    VarTest::TearDown();
  }

  // The vector for `command` as words, or {"<null>"}; no batch file place.
  static list words(const char* command, uint8_t flags = 0, std::string* batch_file = nullptr) {
    std::string text(command);
    char** argv = make_command_vector(text.data(), nullptr, nullptr, flags, batch_file);
    if (argv == nullptr) return {"<null>"};
    list result;
    for (char** arg = argv; *arg != nullptr; ++arg) result.emplace_back(*arg);
    free_command_vector(argv);
    return result;
  }
};

TEST_F(CommandInterpreterTest, SimpleCommandsRunDirectlyWithTheInterpreterRules) {
  EXPECT_TRUE(batch_mode_shell);
  EXPECT_FALSE(unixy);
  EXPECT_EQ("C:/x/cmd.exe", default_shell);
  EXPECT_EQ(list{"ECHO"}, words("ECHO"));
  EXPECT_EQ((list{"prog", "a\\b", "$HOME"}), words("  prog a\\\\b $HOME"));
  EXPECT_EQ(list{"<null>"}, words(" \t "));
}

TEST_F(CommandInterpreterTest, DryRunMakesNoBatchFile) {
  run::settings.just_print = true;
  std::string batch_file;
  EXPECT_EQ(list{""}, words("echo a b", 0, &batch_file));
  EXPECT_EQ("", batch_file);
  EXPECT_EQ(list{""}, words("X=1 prog", 0, &batch_file));
  EXPECT_EQ("", batch_file);
  EXPECT_EQ(list{"ECHO"}, words("ECHO", 0, &batch_file));
}

TEST_F(CommandInterpreterTest, WithoutABatchFilePlaceTheLineIsSplitWithoutEscapes) {
  // The interpreter's command line is never escaped: backslash-newline
  // joins the lines and quotes stay for the interpreter to read.
  EXPECT_EQ((list{"C:/x/cmd.exe", "-c", "echo", "a", "b"}), words("echo a \\\nb"));
}

}  // namespace
}  // namespace exec
