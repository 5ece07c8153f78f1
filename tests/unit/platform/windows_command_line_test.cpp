// The command line of a Windows child: each argument quoted so that the
// child's parser gives it back unchanged, the interpreter forms, and the
// length limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/command_line_quote.h"

namespace {

std::string line_of(const char* interpreter, const char* program, const std::vector<std::string>& argv) {
  std::string line;
  EXPECT_TRUE(platform::build_command_line(interpreter, program, argv, &line));
  return line;
}

TEST(WindowsCommandLine, QuotesEachArgumentByTheParserRules) {
  struct quoting_case {
    const char* arg;
    const char* quoted;
  };
  const quoting_case cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"tab\there", "\"tab\there\""},
      {"dir with space\\", "\"dir with space\\\\\""},  // final backslash doubled inside the quotes
      {"C:\\dir\\", "C:\\dir\\"},                      // not enclosed: backslashes stay single
      {"say\"hi", "say\\\"hi"},
      {"x\\\"y", "x\\\\\\\"y"},  // one backslash before a quote becomes three
      {"a\\\\b", "a\\\\b"},      // backslashes not before a quote are left alone
  };
  for (const quoting_case& c : cases) {
    std::string line;
    platform::append_quoted_argument(&line, c.arg);
    EXPECT_EQ(line, c.quoted) << "argument: " << c.arg;
  }
}

TEST(WindowsCommandLine, JoinsArgumentsWithSingleSpaces) {
  EXPECT_EQ(line_of(nullptr, "ignored", {"prog", "a b", "", "c"}), "prog \"a b\" \"\" c");
}

TEST(WindowsCommandLine, InterpreterLineReplacesTheScriptName) {
  // A script started through its interpreter line: the found path stands in
  // for argv[0].
  EXPECT_EQ(line_of("perl -w", "C:\\bin\\tool", {"tool", "x"}), "perl -w C:\\bin\\tool x");
  EXPECT_EQ(line_of("perl", "C:\\My Tools\\tool", {"tool"}), "perl \"C:\\My Tools\\tool\"");
}

TEST(WindowsCommandLine, ShellFlagKeepsTheWholeCommand) {
  EXPECT_EQ(line_of("sh.exe", "-c", {"/bin/true a b"}), "sh.exe -c \"/bin/true a b\"");
}

TEST(WindowsCommandLine, RefusesALineOfEightKilobytes) {
  std::string line;
  // 8182 characters and the terminating NUL: one byte under the limit.
  EXPECT_TRUE(platform::build_command_line(nullptr, "x", {std::string(8182, 'a')}, &line));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(platform::build_command_line(nullptr, "x", {std::string(8183, 'a')}, &line));
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(message.rfind("ERROR: command line length 8184 >= 8K limit:\n", 0), 0u) << message;
}

}  // namespace
