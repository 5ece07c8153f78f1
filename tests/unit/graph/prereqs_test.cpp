// Prerequisite lists: splitting at the order-only bar and entering names,
// with static-pattern stems.
#include <cstring>

#include "graph_fixture.h"

namespace graph {
namespace {

using PrereqsTest = GraphTest;

// "name" or "|name" for order-only entries, space-separated; file names
// where a file is attached.
std::string describe(const prereq* list) {
  std::string text;
  for (const prereq* entry = list; entry != nullptr; entry = entry->next) {
    if (!text.empty()) text += ' ';
    if (entry->order_only) text += '|';
    // Before prereqs_enter an entry has a name; afterwards the name is null and the attached file
    // supplies it, so one helper serves both stages.
    text += entry->name != nullptr ? entry->name : entry->file->name;
  }
  return text;
}

TEST_F(PrereqsTest, SplitMarksNamesAfterTheBarOrderOnly) {
  struct Case {
    const char* text;
    const char* want;
  };
  // The first bar splits even without blanks around it. Later bars are ordinary names: "a | b | c"
  // gives a, then b, "|" and c as order-only, which prints as "a |b || |c".
  const Case cases[] = {
      {"a b", "a b"}, {"a b | c d", "a b |c |d"},  {"a|b", "a |b"}, {"| x", "|x"},
      {"a |", "a"},   {"a | b | c", "a |b || |c"}, {"", ""},        {"  ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string copy = c.text;
    prereq* list = prereqs_split(copy.data());
    EXPECT_EQ(c.want, describe(list));
    for (const prereq* entry = list; entry != nullptr; entry = entry->next) {
      EXPECT_TRUE(core::is_interned(entry->name));
    }
  }
}

TEST_F(PrereqsTest, EnterAttachesFilesAndClearsNames) {
  file_node* existing = add("b");
  std::string text = "./b c";
  prereq* list = prereqs_enter(prereqs_split(text.data()), nullptr);
  ASSERT_NE(nullptr, list);
  ASSERT_NE(nullptr, list->next);
  // "./b" must lead to the entry already made for "b", not to a second one.
  EXPECT_EQ(existing, list->file);
  EXPECT_EQ(file_find("c"), list->next->file);
  EXPECT_EQ(nullptr, list->name);
  EXPECT_EQ(nullptr, list->next->name);
}

TEST_F(PrereqsTest, EnterFindsTheHeadOfADoubleColonChain) {
  file_node* head = add("dc");
  // A head that points to itself marks the entry as double-colon.
  head->double_colon_head = head;
  std::string text = "dc";
  prereq* list = prereqs_enter(prereqs_split(text.data()), nullptr);
  EXPECT_EQ(head, list->file);
  // Entering the prerequisite must not append another entry to the chain.
  EXPECT_EQ(nullptr, head->chain_next);
}

TEST_F(PrereqsTest, EnterAppliesTheStem) {
  struct Case {
    const char* text;
    const char* stem;
    const char* want;
  };
  // An empty stem is still a stem: "%.c" becomes ".c", whereas the null passed in other tests
  // means no stem at all. A stem with a slash goes in whole, so "dir/%.c" with "sub/m" gives
  // "dir/sub/m.c".
  const Case cases[] = {
      {"%.c", "foo", "foo.c"},
      {"%.c", "", ".c"},
      {"% x.h %.h", "", "x.h .h"},  // a name that turns out empty disappears
      {"%", "", ""},
      {"dir/%.c %.y", "sub/m", "dir/sub/m.c sub/m.y"},
      {"a%b%c", "S", "aSb%c"},  // only the first % takes the stem
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string copy = c.text;
    const char* stem = core::intern_string(c.stem);
    prereq* list = prereqs_enter(prereqs_split(copy.data()), stem);
    EXPECT_EQ(c.want, describe(list));
    for (const prereq* entry = list; entry != nullptr; entry = entry->next) {
      // Compares pointers: the entries share the one interned stem, and those without a "%", such
      // as x.h, carry it too.
      EXPECT_EQ(stem, entry->stem);
      EXPECT_FALSE(entry->static_pattern);
    }
  }
}

TEST_F(PrereqsTest, SecondExpansionEntriesKeepTheirText) {
  prereq* entry = new prereq();
  // The name is a private heap copy, as second-expansion entries own their text and prereq_free
  // releases it below.
  entry->name = strdup("$$(X)%.c");
  entry->needs_second_expansion = true;
  prereq* list = prereqs_enter(entry, core::intern_string("s"));
  ASSERT_EQ(entry, list);
  // The "%" takes the stem, but $$(X) waits for the later expansion. Until then the final name is
  // unknown, so no file is attached.
  EXPECT_STREQ("$$(X)s.c", entry->name);
  EXPECT_FALSE(core::is_interned(entry->name));
  EXPECT_TRUE(entry->static_pattern);
  EXPECT_EQ(nullptr, entry->file);
  prereq_free(entry);
}

TEST_F(PrereqsTest, AHundredThousandNamesEnter) {
  std::string text;
  // The bar follows n50000, so the 50001 names n0 to n50000 are normal and the remaining 49999 are
  // order-only.
  for (int i = 0; i < 100000; ++i) text += "n" + std::to_string(i) + (i == 50000 ? " | " : " ");
  prereq* list = prereqs_enter(prereqs_split(text.data()), nullptr);
  size_t count = 0;
  size_t order_only = 0;
  for (const prereq* entry = list; entry != nullptr; entry = entry->next) {
    ++count;
    if (entry->order_only) ++order_only;
  }
  EXPECT_EQ(100000u, count);
  EXPECT_EQ(49999u, order_only);
  // The names are all different, so each gets one table entry; the bar gets none.
  EXPECT_EQ(100000u, file_table.item_count);
}

TEST_F(PrereqsTest, AHugeNameEnters) {
  std::string text(1 << 20, 'h');
  prereq* list = prereqs_enter(prereqs_split(text.data()), nullptr);
  ASSERT_NE(nullptr, list);
  // All 1048576 characters must arrive in the file table, with nothing cut off on the way.
  EXPECT_EQ(size_t{1} << 20, std::strlen(list->file->name));
}

}  // namespace
}  // namespace graph
