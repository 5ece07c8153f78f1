// The variable sections of the data-base print.
#include <string>

#include "../run/output_capture.h"
#include "core/alloc.h"
#include "graph/file_table.h"
#include "run/messages.h"
#include "var_test_fixture.h"

namespace vars {
namespace {

using PrintTest = VarTest;

// What print_target_vars writes for a file whose own set holds `var` alone.
template <typename Setup>
std::string print_one(Setup setup) {
  test_file file("t");
  init_file_scope(&file, true);
  // The variables are set up before the capture starts, so only the printer's own output is
  // collected. The file, declared first, outlives the capture and then releases its set.
  setup(file.vars->set);
  output_test::capture_streams capture;
  print_target_vars(&file);
  return capture.out();
}

TEST_F(PrintTest, OriginTexts) {
  struct Case {
    var_origin origin;
    const char* text;
  };
  const Case cases[] = {
      {origin_default, "default"},
      {origin_environment, "environment"},
      {origin_file, "makefile"},
      {origin_env_override, "environment under -e"},
      {origin_command_line, "command line"},
      {origin_override, "'override' directive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The helper defines without a location, so the comment line ends after the origin text and
    // has no "(from ...)" part.
    std::string out = print_one([&](var_set* set) { define("X", "v", c.origin, true, set); });
    EXPECT_EQ(std::string("# ") + c.text + "\nt: X = v\n", out);
  }
}

// The printed form should read back as the same value. A simple value therefore has its "$"
// doubled, and one made of blanks alone is wrapped in "$(subst ,,...)" so that the blanks are not
// lost after the operator. A recursive value with a newline becomes a define block, while a simple
// one keeps ":=" even then.
TEST_F(PrintTest, ValueForms) {
  run::source_loc loc{"Makefile", 12};
  struct Case {
    const char* value;
    bool recursive;
    bool append;
    bool is_private;
    const char* want;
  };
  const Case cases[] = {
      {"$(a) b", true, false, false, "# makefile\nt: X = $(a) b\n"},
      {"$(a) b", false, false, false, "# makefile\nt: X := $$(a) b\n"},
      {"x", true, true, false, "# makefile\nt: X += x\n"},
      {"x", true, false, true, "# makefile private\nt: X = x\n"},
      {"   ", true, false, false, "# makefile\nt: X = $(subst ,,   )\n"},
      {" \t", false, false, false, "# makefile\nt: X := $(subst ,, \t)\n"},
      {"", false, false, false, "# makefile\nt: X := \n"},
      {"a\nb", true, false, false, "# makefile\nt: define X\na\nb\nendef\n"},
      {"a\nb", false, false, false, "# makefile\nt: X := a\nb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    std::string out = print_one([&](var_set* set) {
      var_record* var = define("X", c.value, origin_file, c.recursive, set);
      // define_var takes neither of these flags, so they are set on the record it returns, before
      // the print.
      var->append = c.append;
      var->is_private = c.is_private;
    });
    EXPECT_EQ(c.want, out);
  }
  // define passes no location, so this case calls define_var itself to reach the "(from ...)"
  // text.
  std::string located = print_one([&](var_set* set) { define_var("X", 1, "v", origin_file, true, set, &loc); });
  EXPECT_EQ("# makefile (from 'Makefile', line 12)\nt: X = v\n", located);
}

TEST_F(PrintTest, FileAutomaticVariablesApart) {
  test_file file("t");
  init_file_scope(&file, true);
  define("@", "t", origin_automatic, false, file.vars->set);
  {
    // The block ends this capture before the next one starts. An automatic variable alone makes
    // print_target_vars write nothing at all, not even a heading.
    output_test::capture_streams capture;
    print_target_vars(&file);
    EXPECT_EQ("", capture.out());
  }
  output_test::capture_streams capture;
  // The automatic variable appears here, behind "# " because it is not meant to be read back. One
  // record in 32 slots is 3.125 percent, printed as 3%.
  print_file_auto_vars(&file);
  EXPECT_EQ(
      "# automatic\n# @ := t\n"
      "# variable set hash-table stats:\n"
      "# Load=1/32=3%, Rehash=0, Collisions=0/1=0%\n",
      capture.out());
}

TEST_F(PrintTest, DumpVariables) {
  run::source_loc loc{"Makefile", 3};
  define_var("FOO", 3, "bar", origin_file, true, nullptr, &loc);
  const char* pattern = "%.o";
  pattern_assignment* entry = add_pattern_assignment(pattern, pattern);
  // The template is filled by hand with heap copies of its name and value, the way a parsed "%.o:
  // CFLAGS += -g" would leave it. It belongs to the pattern entry and is not part of the global
  // set, so the global load below counts FOO alone.
  entry->template_var.name = core::strdup_or_die("CFLAGS");
  entry->template_var.name_length = 6;
  entry->template_var.value = core::strdup_or_die("-g");
  entry->template_var.flavor = flavor_append;
  entry->template_var.origin = origin_file;
  entry->template_var.defined_at = run::source_loc{"Makefile", 5};
  output_test::capture_streams capture;
  // Global variables are printed as plain assignments, pattern values only as comments behind "#
  // ". One record in 1024 slots rounds down to 0%. The closing count has no newline after it,
  // unlike the text for an empty list in the next test.
  dump_variables();
  EXPECT_EQ(
      "\n# Variables\n\n"
      "# makefile (from 'Makefile', line 3)\n"
      "FOO = bar\n"
      "# variable set hash-table stats:\n"
      "# Load=1/1024=0%, Rehash=0, Collisions=0/1=0%\n"
      "\n# Pattern-specific Variable Values\n"
      "\n%.o :\n"
      "# makefile (from 'Makefile', line 5)\n"
      "# CFLAGS += -g\n"
      "\n# 1 pattern-specific variable values",
      capture.out());
}

TEST_F(PrintTest, DumpWithoutPatternValues) {
  output_test::capture_streams capture;
  // With nothing defined there have been no lookups either, so the collision rate is 0 of 0. It
  // must print as 0% and not divide by zero.
  dump_variables();
  EXPECT_EQ(
      "\n# Variables\n\n"
      "# variable set hash-table stats:\n"
      "# Load=0/1024=0%, Rehash=0, Collisions=0/0=0%\n"
      "\n# Pattern-specific Variable Values\n"
      "\n# No pattern-specific variable values.\n",
      capture.out());
}

}  // namespace
}  // namespace vars
