// Start-up steps of the main sequence: the program name, the environment
// import, the numbers a parent passes down, and the file-table look-up.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../support/fresh_run.h"
#include "core/char_class.h"
#include "core/string_cache.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "graph/file_table.h"
#include "platform/paths.h"
#include "run/output.h"
#include "run/run_state.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace driver {
namespace {

TEST(MainProgramName, FromArgv0) {
  struct Case {
    const char* argv0;
    const char* want;
  };
  // A '/' decides first: the name is what follows the last one, with backslashes and ".exe" kept,
  // so "dir/sub\x.exe" gives "sub\x.exe". Without a '/', the name follows the last backslash and
  // loses one lower-case ".exe", so "a.exe.exe" becomes "a.exe" and "MAKE.EXE" stays whole. A bare
  // "make.exe" has no separator and is kept. Empty and null both fall back to "make".
  const Case cases[] = {
      {"C:\\tools\\make.exe", "make"},
      {"C:\\tools\\MAKE.EXE", "MAKE.EXE"},
      {"./make.exe", "make.exe"},
      {"make.exe", "make.exe"},
      {"", "make"},
      {"/some/path/mymake", "mymake"},
      {"dir/sub\\x.exe", "sub\\x.exe"},
      {"\\.exe", ""},
      {"C:\\x\\a.exe.exe", "a.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv0);
    // Each case works on its own buffer, which leaves the literal alone and stays alive until the
    // result has been compared.
    std::string copy = c.argv0;
    EXPECT_STREQ(c.want, program_name_from_argv0(copy.data()));
  }
  EXPECT_STREQ("make", program_name_from_argv0(nullptr));
}

TEST(MainProgramName, LevelNumbers) {
  struct Case {
    const char* text;
    unsigned want;
  };
  // A leading blank and '+' are accepted and reading stops at the first character that is not a
  // digit. Text without digits gives 0, and a number too big for an int is held at INT_MAX.
  const Case cases[] = {{"2", 2},
                        {" +3", 3},
                        {"12abc", 12},
                        {"abc", 0},
                        {"", 0},
                        {"2147483647", INT_MAX},
                        {"99999999999999999999", INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, parse_level_number(c.text));
  }
}

class MainEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run();
    run::restart_count = 0;
  }
  // The import writes to these run-wide globals, so they are put back to keep one test's restart
  // state out of the next.
  void TearDown() override {
    run::restart_count = 0;
    run::directory_announced = false;
  }
  // Takes the entries by value so that it can append the null that ends an environment block.
  static void import(std::vector<const char*> entries) {
    entries.push_back(nullptr);
    import_environment(const_cast<char* const*>(entries.data()));
  }
  static const vars::var_record* var(const char* name) { return vars::lookup_var(name, std::strlen(name)); }
};

TEST_F(MainEnvironment, SearchPathUnderOneName) {
  struct Case {
    std::vector<const char*> env;
    const char* want;
  };
  // The exact spelling PATH wins wherever it stands, and the first of two PATH entries is kept:
  // "path=c", "PATH=a", "PATH=z" gives "a". Another spelling counts only if PATH is absent, and
  // with none at all PATH is still defined, as empty text.
  const Case cases[] = {
      {{"Path=/b"}, "/b"},         {{"PATH=a", "Path=b"}, "a"},
      {{"Path=b", "PATH=a"}, "a"}, {{"path=c", "PATH=a", "PATH=z"}, "a"},
      {{"HOME=/h"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env[0]);
    // Variables outlast an import, so without this reset the PATH of the previous case would still
    // be there.
    vars::reset_variables_for_tests();
    import(c.env);
    ASSERT_NE(nullptr, var("PATH"));
    EXPECT_STREQ(c.want, var("PATH")->value);
    EXPECT_EQ(vars::export_yes, var("PATH")->export_setting);
    EXPECT_EQ(vars::origin_environment, var("PATH")->origin);
    EXPECT_EQ(nullptr, var("Path"));
    EXPECT_EQ(nullptr, var("path"));
  }
}

TEST_F(MainEnvironment, RestartsWithAnnouncedDirectory) {
  import({"MAKE_RESTARTS=-2"});
  // The minus sign is a flag, not part of the number: -2 means two restarts with the directory
  // already announced. The variable is then stored as plain "2" and not exported.
  EXPECT_EQ(2u, run::restart_count);
  EXPECT_TRUE(run::directory_announced);
  ASSERT_NE(nullptr, var("MAKE_RESTARTS"));
  EXPECT_STREQ("2", var("MAKE_RESTARTS")->value);
  EXPECT_EQ(vars::export_no, var("MAKE_RESTARTS")->export_setting);
}

TEST_F(MainEnvironment, RestartsSaturate) {
  import({"MAKE_RESTARTS=123456789012345"});
  // 123456789012345 is beyond INT_MAX and is clamped rather than wrapped; having no minus sign, it
  // leaves the announced flag off.
  EXPECT_EQ(static_cast<unsigned>(INT_MAX), run::restart_count);
  EXPECT_FALSE(run::directory_announced);
}

TEST_F(MainEnvironment, ShellAndOrdinaryEntries) {
  import({"SHELL=/bin/zsh", "FOO=a=b", "NOEQUALS", "=x"});
  ASSERT_NE(nullptr, var("SHELL"));
  EXPECT_EQ(vars::export_no, var("SHELL")->export_setting);
  // The SHELL value from the environment is also held in a record of its own, apart from the
  // variable, which is not exported.
  EXPECT_STREQ("SHELL", vars::env_shell_record.name);
  EXPECT_EQ(5u, vars::env_shell_record.name_length);
  EXPECT_STREQ("/bin/zsh", vars::env_shell_record.value);
  ASSERT_NE(nullptr, var("FOO"));
  // Only the first '=' splits an entry, so the rest of "a=b" belongs to the value. An entry
  // without '=' defines nothing.
  EXPECT_STREQ("a=b", var("FOO")->value);
  EXPECT_TRUE(var("FOO")->recursive);
  EXPECT_EQ(vars::export_yes, var("FOO")->export_setting);
  EXPECT_EQ(nullptr, var("NOEQUALS"));
}

TEST_F(MainEnvironment, NestingLevel) {
  struct Case {
    const char* entry;
    unsigned want;
  };
  const Case cases[] = {{"MAKELEVEL=2", 2}, {"MAKELEVEL=-3", 0}, {"MAKELEVEL=", 0}, {"OTHER=1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    vars::reset_variables_for_tests();
    import({c.entry});
    // Must follow the import, which supplies MAKELEVEL. A negative, empty or absent value gives
    // level 0.
    set_nesting_level();
    EXPECT_EQ(c.want, run::nesting_level);
  }
  run::nesting_level = 0;
}

// A fresh file table per test (entries live for the run and are not freed).
class MainFileTable : public testing::Test {
 protected:
  void SetUp() override {
    core::init_string_cache();
    // The old slots are released before a new table is set up, since setting it up again would
    // lose the pointer to them.
    if (graph::file_table.slots != nullptr) core::ht_release(&graph::file_table, false);
    graph::init_file_table();
  }
  void TearDown() override {
    core::ht_release(&graph::file_table, false);
    // Leaves an empty but usable table behind for whatever runs next.
    graph::init_file_table();
  }
};

TEST_F(MainFileTable, FindNormalisesLeadingDotSlash) {
  graph::file_node* foo = graph::file_add(core::intern_string("foo"));
  graph::file_node* dot = graph::file_add(core::intern_string("./"));
  struct Case {
    const char* name;
    graph::file_node* want;
  };
  // A leading "./" is dropped together with extra separators, repeatedly, so ".//foo" and
  // "././foo" both reach "foo". If nothing would remain, the name stays "./". Letter case matters,
  // and "../" is not touched.
  const Case cases[] = {{"foo", foo},
                        {"./foo", foo},
                        {".//foo", foo},
                        {"././foo", foo},
                        {"./", dot},
                        {".//", dot},
                        {"Foo", nullptr},
                        {"../foo", nullptr},
                        // ".\\" is a leading "./" only where '\\' separates directories.
                        {".\\foo", platform::is_dir_separator('\\') ? foo : nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, graph::file_find(c.name));
  }
}

TEST_F(MainFileTable, AddSingleAndDoubleColon) {
  const char* name = core::intern_string("a");
  graph::file_node* first = graph::file_add(name);
  EXPECT_EQ(graph::status_none, first->remake_status);
  EXPECT_EQ(first, first->chain_last);
  // Set by hand to show that adding the name again returns the same node and clears the mark.
  first->is_builtin = true;
  EXPECT_EQ(first, graph::file_add(name));
  EXPECT_FALSE(first->is_builtin);

  // A node that is its own head stands for a double-colon target. From here on, adding the name
  // makes a new node each time and links it to the chain.
  first->double_colon_head = first;
  graph::file_node* second = graph::file_add(name);
  graph::file_node* third = graph::file_add(name);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, second->double_colon_head);
  EXPECT_EQ(second, first->chain_next);
  EXPECT_EQ(third, second->chain_next);
  EXPECT_EQ(third, first->chain_last);
  EXPECT_EQ(first, graph::file_find("a"));
  // The table holds only the head; the second and third nodes are reached through chain_next.
  EXPECT_EQ(1u, graph::file_table.item_count);
}

}  // namespace
}  // namespace driver
