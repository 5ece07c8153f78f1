// The files section of the data-base print, the recipe print and the check
// that the table's names are interned.
#include <map>

#include "graph/recipe.h"
#include "graph/recipe_print_internal.h"
#include "graph/file_table_print.h"
#include "graph_fixture.h"
#include "run/settings.h"

namespace graph {
namespace {

using FileTablePrintTest = GraphTest;

// The whole section for a table whose entries print as `blocks` (by name).
std::string section(const std::vector<file_node*>& order, const std::map<std::string, std::string>& blocks) {
  // Blocks are joined in the given order, so the expected text follows the hash table's slot order
  // without the tests having to know it.
  std::string text = "\n# Files\n";
  for (const file_node* file : order) {
    auto found = blocks.find(file->name);
    // A name with no block adds nothing, which lets a test describe a hidden entry by erasing its
    // key.
    if (found != blocks.end()) text += found->second;
  }
  return text;
}

// Splits off the statistics, whose counts depend on the probing.
std::string without_stats(const std::string& printed, std::string* stats) {
  size_t at = printed.find("\n# files hash-table stats:\n# ");
  // Without the statistics heading the whole output comes back and `*stats` is left as it was, so
  // a test that looks into it then fails on an empty string.
  if (at == std::string::npos) return printed;
  *stats = printed.substr(at);
  return printed.substr(0, at);
}

// Fills the table with four names and holds the text each should print. Name "a" has two
// double-colon entries, and "b", "c" and "d" enter the table as prerequisites of the first. The
// recipe, its text and the also-made link are members because table entries point at them while
// the test body prints.
class FilesSection : public FileTablePrintTest {
 protected:
  void SetUp() override {
    FileTablePrintTest::SetUp();
    recipe.location = {"Makefile", 2};
    recipe.text = text;
    file_node* first = rule("a", "b | c d");
    // Pointing an entry at itself makes it a double-colon head. It has to happen before the next
    // add("a"), which would otherwise return this same entry instead of chaining a second one.
    first->double_colon_head = first;
    first->recipe = &recipe;
    file_node* second = add("a");
    second->declared_target = true;
    file_node* b = file_find("b");
    // Each flag set on "b" accounts for a line of its block, so a flag the print stops showing
    // breaks the comparison.
    b->is_precious = b->is_phony = b->from_command_line = b->missing_ok = b->is_builtin = true;
    b->implicit_tried = b->is_intermediate = b->was_updated = true;
    b->stem = core::intern_string("st");
    also.file = file_find("c");
    b->also_makes = &also;
    // Second 0 prints as 1970-01-01 00:00:00 because the base fixture switches local time to UTC.
    b->known_mtime = timestamp_from_seconds(nullptr, 0, 0);
    b->remake_status = status_success;
    file_node* c = file_find("c");
    c->known_mtime = ts_absent;
    // The status is set while was_updated stays false: the block for "c" expects both "has not
    // been updated" and "Failed to be updated", as the two are printed independently.
    c->remake_status = status_failed;
    file_node* d = file_find("d");
    d->known_mtime = ts_very_old;
    d->remake_status = status_question;
    // With a running state, "d" prints the running line and nothing for its question status.
    d->command_state = state_running;
  }

  char text[10] = "echo one\n";
  graph::recipe recipe;
  prereq also;
  // Keyed by name, not by entry: slot_order() gives just the head of a chain, so the block for "a"
  // holds the text of both its entries.
  const std::map<std::string, std::string> blocks = {
      {"a",
       "\na:: b | c d\n"
       "#  Implicit rule search has not been done.\n"
       "#  Modification time never checked.\n"
       "#  File has not been updated.\n"
       "#  recipe to execute (from 'Makefile', line 2):\n"
       "\techo one\n"
       "\na::\n"
       "#  Implicit rule search has not been done.\n"
       "#  Modification time never checked.\n"
       "#  File has not been updated.\n"},
      {"b",
       "\n# Not a target:\nb:\n"
       "#  Precious file (prerequisite of .PRECIOUS).\n"
       "#  Phony target (prerequisite of .PHONY).\n"
       "#  Command line target.\n"
       "#  A default, MAKEFILES, or -include/sinclude makefile.\n"
       "#  Builtin rule\n"
       "#  Implicit rule search has been done.\n"
       "#  Implicit/static pattern stem: 'st'\n"
       "#  File is an intermediate prerequisite.\n"
       "#  Also makes: c\n"
       "#  Last modified 1970-01-01 00:00:00\n"
       "#  File has been updated.\n"
       "#  Successfully updated.\n"},
      {"c",
       "\n# Not a target:\nc:\n"
       "#  Implicit rule search has not been done.\n"
       "#  File does not exist.\n"
       "#  File has not been updated.\n"
       "#  Failed to be updated.\n"},
      {"d",
       "\n# Not a target:\nd:\n"
       "#  Implicit rule search has not been done.\n"
       "#  File is very old.\n"
       "#  File has not been updated.\n"
       "#  Recipe currently running (THIS IS A BUG).\n"},
  };
};

TEST_F(FilesSection, PrintsEveryEntryInSlotOrder) {
  output_test::capture_streams streams;
  file_table_print();
  std::string stats;
  EXPECT_EQ(section(slot_order(), blocks), without_stats(streams.out(), &stats));
  // Position 0 means the statistics begin with this text. The chain of "a" counts once, so the
  // load is 4 of 1024 slots, which is 0.39% and prints as 0%. The number of collisions is left
  // open.
  EXPECT_EQ(0u, stats.find("\n# files hash-table stats:\n# Load=4/1024=0%, Rehash=0, Collisions="));
  // The search starts inside the load line and finds no further newline, so the output ends there
  // without one.
  EXPECT_EQ(std::string::npos, stats.find('\n', 2 + stats.find("# Load")));
}

TEST_F(FilesSection, NoBuiltinRulesHidesBuiltinEntries) {
  // Only "b" has is_builtin set, so it is the one block missing from the expected text.
  run::settings.no_builtin_rules = true;
  std::map<std::string, std::string> shown = blocks;
  shown.erase("b");
  output_test::capture_streams streams;
  file_table_print();
  std::string stats;
  EXPECT_EQ(section(slot_order(), shown), without_stats(streams.out(), &stats));
}

TEST_F(FileTablePrintTest, AnotherRecipePrefixIsAnnounced) {
  char text[] = "one\n";
  graph::recipe made;
  made.location = {"mk", 7};
  made.text = text;
  // The prefix differs from the current one, so the print writes a .RECIPEPREFIX line before the
  // target and starts the recipe line with '>' instead of a tab.
  made.prefix_char = '>';
  rule("t", "")->recipe = &made;
  output_test::capture_streams streams;
  file_table_print();
  std::string stats;
  EXPECT_EQ(
      "\n# Files\n"
      "\n.RECIPEPREFIX = >\nt:\n"
      "#  Implicit rule search has not been done.\n"
      "#  Modification time never checked.\n"
      "#  File has not been updated.\n"
      "#  recipe to execute (from 'mk', line 7):\n"
      ">one\n",
      without_stats(streams.out(), &stats));
  // The print changes the global prefix itself, and the new value remains after it returns.
  EXPECT_EQ('>', vars::recipe_prefix);
}

TEST_F(FileTablePrintTest, RecipeLinesKeepTheirContinuations) {
  struct Case {
    const char* text;
    const char* file;
    const char* want;
  };
  // A null file prints as built-in and its line number is dropped. A missing final newline is
  // supplied. One backslash before a newline continues the line, so "b" follows without a tab; two
  // backslashes do not, so "b" gets its own tab. An empty line in the middle still prints its tab.
  const Case cases[] = {
      {"", nullptr, "#  recipe to execute (built-in):\n"},
      {"$(CC) -c $<", nullptr, "#  recipe to execute (built-in):\n\t$(CC) -c $<\n"},
      {"a \\\nb\nc\n", "M", "#  recipe to execute (from 'M', line 3):\n\ta \\\nb\n\tc\n"},
      {"a \\\\\nb\n", "M", "#  recipe to execute (from 'M', line 3):\n\ta \\\\\n\tb\n"},
      {"x\n\ny\n", "M", "#  recipe to execute (from 'M', line 3):\n\tx\n\t\n\ty\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    graph::recipe made;
    made.location = {c.file, 3};
    made.text = text.data();
    output_test::capture_streams streams;
    graph::print_recipe(&made);
    EXPECT_EQ(c.want, streams.out());
  }
}

TEST_F(FileTablePrintTest, VerifyReportsNamesNotInterned) {
  file_node* file = add("v");
  // A local array never has the address of a cached string, whatever its content, and that makes
  // it count as not interned. The names "v" and "w" went through the string cache and are not
  // reported.
  char stem[] = "private";
  file->stem = stem;
  prereq link;
  // A bad stem on a link is reported under the name of the prerequisite, "w", not under the target
  // "v" that owns the list.
  link.file = add("w");
  char prereq_stem[] = "own";
  link.stem = prereq_stem;
  file->prereqs = &link;
  output_test::capture_streams streams;
  file_table_verify();
  // The link lives in this stack frame, so it is taken off the table's entry as soon as the check
  // is done.
  file->prereqs = nullptr;
  EXPECT_EQ("qormake: v: Field 'stem' not cached: private\nqormake: w: Field 'stem' not cached: own\n",
            streams.err());
}

}  // namespace
}  // namespace graph
