// The file table: look-up with "./" normalisation, single- and double-colon
// entries, rekeying and renaming with merges.
#include "graph_fixture.h"
#include "graph/recipe.h"
#include "platform/paths.h"

namespace graph {
namespace {

using FileTableTest = GraphTest;

TEST_F(FileTableTest, FindStripsLeadingDotSlash) {
  file_node* foo = add("foo");
  // "./" needs an entry of its own: stripping it completely would leave an empty name, so ".//"
  // ends up here as well.
  file_node* dot_slash = add("./");
  struct Case {
    const char* name;
    file_node* want;
  };
  // Stripping repeats and swallows extra slashes: "././/foo" loses "./", then ".//", and leaves
  // "foo". Case is significant, so "Foo" finds nothing.
  const Case cases[] = {
      {"foo", foo},
      {"./foo", foo},
      {".//foo", foo},
      {"././/foo", foo},
      {"./", dot_slash},
      {".//", dot_slash},
      {"Foo", nullptr},
      // ".\\" is a leading "./" only where '\\' separates directories.
      {".\\foo", platform::is_dir_separator('\\') ? foo : nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, file_find(c.name));
  }
}

TEST_F(FileTableTest, AddReturnsTheSingleColonEntryAndClearsBuiltin) {
  file_node* first = add("x");
  // This compares addresses, not text: a new entry's name and hash name are the same interned
  // string.
  EXPECT_EQ(first->name, first->hname);
  EXPECT_EQ(first, first->chain_last);
  EXPECT_EQ(status_none, first->remake_status);
  first->is_builtin = true;
  // Adding a known single-colon name gives back the same entry but drops its built-in mark, so a
  // later mention turns a built-in file into an ordinary one.
  EXPECT_EQ(first, add("x"));
  EXPECT_FALSE(first->is_builtin);
}

// One probe finds or adds: an existing entry (the head of a double-colon
// chain too) is returned as it is, and "./" names reach the stripped entry.
TEST_F(FileTableTest, EnterFindsOrAdds) {
  file_node* head = add("dc");
  head->double_colon_head = head;
  file_node* plain = add("plain");
  file_node* fresh = file_enter(core::intern_string("fresh"));
  EXPECT_EQ(fresh, file_find("fresh"));
  EXPECT_EQ(fresh, file_enter(core::intern_string("fresh")));
  EXPECT_EQ(head, file_enter(core::intern_string("dc")));
  // file_add would have appended a second entry to this double-colon chain; file_enter must leave
  // the chain alone.
  EXPECT_EQ(nullptr, head->chain_next);
  EXPECT_EQ(plain, file_enter(core::intern_string("./plain")));
  file_node* dotted = file_enter(core::intern_string("./new"));
  // No entry "new" existed to be reached by stripping, so the added entry keeps the name exactly
  // as given.
  EXPECT_STREQ("./new", dotted->hname);
  EXPECT_EQ(4u, file_table.item_count);  // dc, plain, fresh, ./new
}

TEST_F(FileTableTest, DoubleColonEntriesFormAChain) {
  file_node* head = add("a");
  // The self-pointer is what tells file_add to append to a chain from now on.
  head->double_colon_head = head;
  file_node* second = add("a");
  file_node* third = add("a");
  ASSERT_NE(head, second);
  ASSERT_NE(second, third);
  EXPECT_EQ(second, head->chain_next);
  EXPECT_EQ(third, second->chain_next);
  // The head tracks the tail of its chain, so the third entry is linked after the second rather
  // than directly after the head.
  EXPECT_EQ(third, head->chain_last);
  EXPECT_EQ(head, second->double_colon_head);
  EXPECT_EQ(head, third->double_colon_head);
  EXPECT_EQ(head, file_find("a"));
  // Only the head sits in the hash table; the other entries are reached through chain_next.
  EXPECT_EQ(1u, file_table.item_count);
}

TEST_F(FileTableTest, RecipeStateReachesAlsoMadeFiles) {
  file_node* main_file = add("y.tab.c");
  file_node* other = add("y.tab.h");
  prereq also;
  also.file = other;
  main_file->also_makes = &also;
  // Setting the state on one file must pass it to each file on its also-made list, since one
  // recipe run produces them all.
  set_recipe_state(main_file, state_running);
  EXPECT_EQ(state_running, main_file->command_state);
  EXPECT_EQ(state_running, other->command_state);
  // The link is a local variable, so the table's entry must not keep pointing at it.
  main_file->also_makes = nullptr;
}

TEST_F(FileTableTest, RekeyToAFreeKeyMovesTheEntry) {
  file_node* file = add("old");
  file->is_builtin = true;
  file_rekey(file, core::intern_string("new"));
  EXPECT_EQ(nullptr, file_find("old"));
  EXPECT_EQ(file, file_find("new"));
  // Rekeying changes the key the entry is found under but not its `name`; file_rename, tested at
  // the end, changes both.
  EXPECT_STREQ("old", file->name);
  EXPECT_FALSE(file->is_builtin);
  // Nothing was merged, so following renames stops at the entry itself.
  EXPECT_EQ(file, follow_renames(file));
}

TEST_F(FileTableTest, RekeyOntoAnExistingEntryMerges) {
  file_node* source = rule("src/x.o", "a");
  file_node* target = rule("x.o", "b");
  graph::recipe made;
  source->recipe = &made;
  source->is_phony = true;
  // The merge keeps the later time: 50 from the source wins over the target's 20.
  source->known_mtime = 50;
  source->mtime_before_remake = 40;
  target->known_mtime = 20;
  target->is_builtin = true;
  file_rekey(source, core::intern_string("x.o"));
  // The source leaves the table, but pointers to it still lead to the surviving entry through
  // follow_renames.
  EXPECT_EQ(target, follow_renames(source));
  EXPECT_EQ(target, file_find("x.o"));
  EXPECT_EQ(nullptr, file_find("src/x.o"));
  // The target had no recipe, so it takes over the source's.
  EXPECT_EQ(&made, target->recipe);
  ASSERT_NE(nullptr, target->prereqs);
  ASSERT_NE(nullptr, target->prereqs->next);
  // The target's own prerequisites stay in front and the source's are appended, which gives "b"
  // and then "a".
  EXPECT_STREQ("b", target->prereqs->file->name);
  EXPECT_STREQ("a", target->prereqs->next->file->name);
  EXPECT_TRUE(target->is_phony);
  // The built-in mark goes although the target had it, while the phony mark is gained from the
  // source.
  EXPECT_FALSE(target->is_builtin);
  EXPECT_EQ(50u, target->known_mtime);
  EXPECT_EQ(40u, target->mtime_before_remake);
}

TEST_F(FileTableTest, RekeyWithTwoRecipesKeepsTheTargetsAndSaysSo) {
  file_node* source = add("lib/y");
  file_node* target = add("y");
  graph::recipe theirs;
  theirs.location = {"Makefile", 4};
  graph::recipe ours;
  ours.location = {"Makefile", 9};
  source->recipe = &ours;
  target->recipe = &theirs;
  output_test::capture_streams streams;
  file_rekey(source, core::intern_string("y"));
  EXPECT_EQ(&theirs, target->recipe);
  EXPECT_EQ(
      "Makefile:9: Recipe was specified for file 'lib/y' at Makefile:4,\n"
      "Makefile:9: but 'lib/y' is now considered the same file as 'y'.\n"
      "Makefile:9: Recipe for 'y' will be ignored in favor of the one for 'lib/y'.\n",
      streams.err());
}

TEST_F(FileTableTest, RekeyAfterImplicitRecipeSaysWhereItCameFrom) {
  file_node* source = add("lib/z");
  file_node* target = add("z");
  graph::recipe found;  // implicit rule search: no makefile location
  graph::recipe ours;
  ours.location = {"mk", 2};
  source->recipe = &ours;
  // With no file in the target recipe's location there is no position to quote, so the first
  // message line speaks of implicit rule search instead.
  target->recipe = &found;
  output_test::capture_streams streams;
  file_rekey(source, core::intern_string("z"));
  EXPECT_EQ(
      "mk:2: Recipe for file 'lib/z' was found by implicit rule search,\n"
      "mk:2: but 'lib/z' is now considered the same file as 'z'.\n"
      "mk:2: Recipe for 'z' will be ignored in favor of the one for 'lib/z'.\n",
      streams.err());
}

TEST_F(FileTableTest, RekeyBetweenColonKindsIsFatal) {
  struct Case {
    bool source_double;
    const char* message;
  };
  const Case cases[] = {
      {false, "can't rename single-colon 'one' to double-colon 'two'"},
      {true, "can't rename double-colon 'one' to single-colon 'two'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case exits in a child process, so the entries made here remain in the parent and would
    // mix with the next case.
    reset_file_table_for_tests();
    file_node* target = add("two");
    // Both entries must be declared targets for the colon kinds to clash; the next test shows an
    // undeclared target accepting a double-colon source.
    target->declared_target = true;
    // Exactly one side is made double-colon in each case: the target in the first, the source in
    // the second.
    if (!c.source_double) target->double_colon_head = target;
    file_node* source = add("one");
    source->declared_target = true;
    if (c.source_double) source->double_colon_head = source;
    EXPECT_EXIT(file_rekey(source, core::intern_string("two")), testing::ExitedWithCode(2), c.message);
  }
}

TEST_F(FileTableTest, RekeyOfDoubleColonOntoUndeclaredTakesTheChain) {
  file_node* source = add("d");
  source->double_colon_head = source;
  file_node* target = add("e");
  file_rekey(source, core::intern_string("e"));
  // "e" was never declared as a target, so there is no conflict and it simply points at the
  // source's chain.
  EXPECT_EQ(source, target->double_colon_head);
}

TEST_F(FileTableTest, RenameChangesTheNamesOfTheChain) {
  file_node* head = add("p");
  head->double_colon_head = head;
  file_node* second = add("p");
  // Unlike a rekey, this rewrites both `name` and `hname`, and does so for every entry of the
  // chain, not just the head it was given.
  file_rename(head, core::intern_string("q"));
  EXPECT_STREQ("q", head->name);
  EXPECT_STREQ("q", second->name);
  EXPECT_STREQ("q", second->hname);
  EXPECT_EQ(head, file_find("q"));
}

}  // namespace
}  // namespace graph
