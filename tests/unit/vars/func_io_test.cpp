// The functions that reach outside: file (write, append, read and their
// failures) and shell (output folding, exit status, environment).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../run/output_capture.h"
#include "exec/shell_choice.h"
#include "expand_fixture.h"
#include "run/messages.h"
#include "vars/func_shell.h"

namespace {

using expand_test::ExpandFixture;

std::string read_whole(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "<missing>";
  int c;
  while ((c = std::fgetc(file)) != EOF) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

class FuncIoTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    output_test::reset_output_state();
    char tmpl[] = "/tmp/qormake_func_ioXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    set("D", dir_.c_str());
    // The shell function hands exported variables to the command and makes
    // the makefile's PATH the program's own.
    const char* path = std::getenv("PATH");
    vars::define_var("PATH", 4, path ? path : "/usr/bin:/bin", vars::origin_environment, true, nullptr,
                     nullptr);
    // Commands are built as recipe lines are: the default shell must be known.
    vars::define_var("SHELL", 5, "/bin/sh", vars::origin_default, false, nullptr, nullptr);
    exec::reset_shell_choice();
    exec::shell_not_found = !exec::find_and_set_shell(nullptr);
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
    ExpandFixture::TearDown();
  }
  std::string dir_;
};

TEST_F(FuncIoTest, FileWritesAppendsAndReads) {
  struct Case {
    const char* text;
    const char* content;  // of $(D)/out afterwards
  };
  const Case cases[] = {
      {"$(file >$(D)/out,hello)", "hello\n"},
      {"$(file >>$(D)/out,more)", "hello\nmore\n"},
      {"$(file >> $(D)/out,ends\n)", "hello\nmore\nends\n"},  // a final newline is not doubled
      {"$(file >$(D)/out)", ""},                              // truncated, nothing written
      {"$(file >$(D)/out,)", "\n"},                           // an empty text writes a newline
      {"$(file >$(D)/out,a,b)", "a,b\n"},
      {"$(file >>$(D)/out)", "a,b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ("", expand(c.text));
    EXPECT_EQ(c.content, read_whole(dir_ + "/out"));
  }
  expand("$(file >$(D)/two,x\n\n)");
  EXPECT_EQ("[x\n]", expand("[$(file <$(D)/two)]"));  // one final newline goes
  EXPECT_EQ("[]", expand("[$(file <$(D)/missing)]"));
}

TEST_F(FuncIoTest, FileFailuresAreFatal) {
  static const run::source_loc line{"Makefile", 4};
  vars::reading_location = &line;
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"$(file out,x)", "^Makefile:4: \\*\\*\\* Invalid file operation: out\\.  Stop\\.\n$"},
      {"$(file  <x,y)", "Invalid file operation: <x"},
      {"$(file >$(D)/no/such,x)", "^Makefile:4: \\*\\*\\* open: .*/no/such: No such file or directory\\.  Stop"},
      // A full disk shows when the written text is flushed or closed.
      {"$(file >/dev/full,x)", "^Makefile:4: \\*\\*\\* write: /dev/full: No space left on device\\.  Stop"},
      {"$(file >>/dev/full)", ""},  // nothing written: nothing fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.message[0] == '\0') {
      EXPECT_EQ("", expand(c.text));
      continue;
    }
    EXPECT_EXIT(expand(c.text), ::testing::ExitedWithCode(2), c.message);
  }
}

TEST_F(FuncIoTest, FoldNewlines) {
  struct Case {
    const char* text;
    bool trim;
    const char* want;
  };
  const Case cases[] = {
      {"a\nb\n", true, "a b"},       {"a\n\n\n", true, "a"},   {"a\r\nb\r\n", true, "a b"},
      {"a\rb", true, "a\rb"},        {"a\n \n", true, "a  "},  {"\n\n", true, ""},
      {"a\n\n", false, "a "},        {"a\r\n", false, "a"},    {"a", false, "a"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    size_t length = vars::fold_newlines(text.data(), text.size(), c.trim);
    EXPECT_EQ(c.want, text.substr(0, length));
  }
}

TEST_F(FuncIoTest, ShellOutput) {
  vars::define_var("EXPORTED", 8, "from make", vars::origin_command_line, false, nullptr, nullptr);
  set("hidden", "not exported");
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"$(shell echo a; echo b)", "a b"},
      {"$(shell printf 'a\\n\\n\\n')", "a"},
      {"$(shell printf 'a\\r\\nb\\r\\n')", "a b"},
      {"[$(shell exit 3)]", "[]"},
      {"[$(shell printf x; exit 3)]", "[x]"},
      {"[$(shell )]", "[]"},
      {"$(shell echo \"$$EXPORTED\" \"$${hidden-unset}\")", "from make unset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, expand(c.text));
  }
}

TEST_F(FuncIoTest, ShellThatCannotRunGivesNothing) {
  output_test::capture_streams streams;
  EXPECT_EQ("[]", expand("[$(shell printf 'not a result'; exit 127)]"));
  EXPECT_EQ("not a result", streams.err());
}

TEST_F(FuncIoTest, ShellInsideAnExportedVariable) {
  // Building the environment expands NESTED, whose own command must not try
  // to build the environment again.
  vars::var_record* nested = set("NESTED", "$(shell echo inner)");
  nested->export_setting = vars::export_yes;
  EXPECT_EQ("inner", expand("$(shell echo $$NESTED)"));
}

TEST_F(FuncIoTest, ShellForAssignmentsKeepsAllButOneNewline) {
  char* result = vars::run_shell_command("printf 'a\\n\\n'", false);
  EXPECT_STREQ("a ", result);
  std::free(result);
}

}  // namespace
