// Scope chains: pushed scopes, per-file scopes, private variables hidden
// through inheritance, and the merging of two files' scopes.
#include <string>

#include "graph/file_table.h"
#include "core/alloc.h"
#include "var_test_fixture.h"

namespace vars {
namespace {

using ScopeTest = VarTest;

// The value of `name` as seen from `file`'s chain, or "<undefined>".
std::string seen_from(graph::file_node* file, const char* name) {
  // The guard makes the file's chain current for this lookup only. The value is copied into the
  // returned string, so nothing depends on the scope afterwards.
  current_scope_guard scope(file->vars);
  const var_record* var = lookup_var(name, std::strlen(name));
  return var ? var->value : "<undefined>";
}

// Needs file->vars to exist, so init_file_scope must have run first, either for this file or for
// one that it is the parent of.
var_record* define_in(graph::file_node* file, const char* name, const char* value, bool is_private = false) {
  var_record* var = define_var(name, std::strlen(name), value, origin_file, false, file->vars->set, nullptr);
  var->is_private = is_private;
  return var;
}

TEST_F(ScopeTest, PushOnTheGlobalScopeKeepsTheGlobalLinkFirst) {
  define("X", "global");
  var_set* outer = global_link.set;
  // At the global level the link object stays first and only its set is exchanged, so pointers to
  // global_link remain valid. The former set moves behind it until the pop puts it back.
  EXPECT_EQ(&global_link, push_scope());
  EXPECT_EQ(&global_link, current_scope);
  EXPECT_NE(outer, global_link.set);
  define("X", "local", origin_automatic, false, current_scope->set);
  // This goes to the global set and not to the pushed one, so "new" survives the pop, while the
  // "local" value of X disappears with its set.
  define("G", "new");  // no set given: still the global set
  EXPECT_EQ("local", value_of("X"));
  pop_scope();
  EXPECT_EQ(outer, global_link.set);
  EXPECT_EQ(nullptr, global_link.next);
  EXPECT_EQ("global", value_of("X"));
  EXPECT_EQ("new", value_of("G"));
}

TEST_F(ScopeTest, NestedPushesPopInOrder) {
  push_scope();
  define("X", "1", origin_automatic, false, current_scope->set);
  push_scope();
  define("X", "2", origin_automatic, false, current_scope->set);
  EXPECT_EQ("2", value_of("X"));
  pop_scope();
  EXPECT_EQ("1", value_of("X"));
  pop_scope();
  EXPECT_EQ("<undefined>", value_of("X"));
  EXPECT_EQ(&global_set, global_link.set);
}

TEST_F(ScopeTest, PushOverAFileScope) {
  test_file file("t");
  init_file_scope(&file, true);
  define_in(&file, "X", "file");
  current_scope = file.vars;
  chain_link* pushed = push_scope();
  EXPECT_EQ(pushed, current_scope);
  // Over a file scope the push puts a new link in front and leaves the file's own link untouched,
  // unlike a push at the global level.
  EXPECT_EQ(file.vars, pushed->next);
  EXPECT_EQ("file", value_of("X"));
  pop_scope();
  EXPECT_EQ(file.vars, current_scope);
  // The file is local to this test, so the current scope must not be left pointing at its chain.
  current_scope = &global_link;
}

TEST_F(ScopeTest, FileChainOrder) {
  test_file parent("all");
  test_file file("a.o");
  file.needed_by = &parent;
  const char* pattern = "%.o";
  // The '%' is the first character, so the same pointer serves as both the pattern and the
  // position of its '%'.
  pattern_assignment* entry = add_pattern_assignment(pattern, pattern);
  entry->template_var.name = core::strdup_or_die("P");
  entry->template_var.name_length = 1;
  entry->template_var.value = core::strdup_or_die("pattern");
  entry->template_var.flavor = flavor_recursive;
  entry->template_var.origin = origin_file;
  init_file_scope(&file, false);
  ASSERT_NE(nullptr, file.pattern_vars);
  // The chain runs from the file's own set to its pattern set, then to the parent and the global
  // link. The step to the pattern set is not an inherited one, since both belong to the same file;
  // the step to the parent is, which is where private variables become hidden.
  EXPECT_EQ(file.pattern_vars, file.vars->next);
  EXPECT_FALSE(file.vars->next_is_inherited);
  EXPECT_EQ(parent.vars, file.pattern_vars->next);
  EXPECT_TRUE(file.pattern_vars->next_is_inherited);
  EXPECT_EQ(&global_link, parent.vars->next);
  EXPECT_TRUE(file.pattern_vars_searched);
  EXPECT_EQ("pattern", seen_from(&file, "P"));
  // A second initialisation rebuilds the same chain.
  init_file_scope(&file, false);
  EXPECT_EQ(file.pattern_vars, file.vars->next);
  EXPECT_EQ(parent.vars, file.pattern_vars->next);
}

TEST_F(ScopeTest, PrivateVariablesAreHiddenThroughInheritance) {
  test_file parent("all");
  test_file file("x");
  file.needed_by = &parent;
  init_file_scope(&file, true);
  define("G", "global")->is_private = true;
  define_in(&parent, "P", "parent", true);
  define_in(&parent, "Q", "parent-public");
  define_in(&file, "F", "own", true);
  // A private variable is seen from the scope that holds it, but not across an inherited link. So
  // P is visible from the parent and hidden from the file, and the global G is hidden from the
  // file but found from the global scope.
  EXPECT_EQ("own", seen_from(&file, "F"));
  EXPECT_EQ("<undefined>", seen_from(&file, "P"));
  EXPECT_EQ("parent-public", seen_from(&file, "Q"));
  EXPECT_EQ("<undefined>", seen_from(&file, "G"));
  EXPECT_EQ("parent", seen_from(&parent, "P"));
  EXPECT_EQ("global", value_of("G"));
}

TEST_F(ScopeTest, PrivateDefinitionHidesNothingBelowIt) {
  test_file parent("all");
  test_file file("x");
  file.needed_by = &parent;
  init_file_scope(&file, true);
  define("V", "global");
  define_in(&parent, "V", "private", true);
  // The private value is skipped, the global one shows through.
  EXPECT_EQ("global", seen_from(&file, "V"));
}

TEST_F(ScopeTest, DoubleColonEntriesShareTheHeadsPrivateVariables) {
  test_file head("t");
  // The head entry refers to itself, and the other entries of the target refer to it.
  head.double_colon_head = &head;
  test_file second("t");
  second.double_colon_head = &head;
  init_file_scope(&second, true);
  define_in(&head, "H", "head", true);
  EXPECT_EQ(head.vars, second.vars->next);
  // The link to the head is not marked as inherited, which is what lets the private H be seen from
  // the second entry.
  EXPECT_FALSE(second.vars->next_is_inherited);
  EXPECT_EQ("head", seen_from(&second, "H"));
}

TEST_F(ScopeTest, MergeKeepsTheReceivingChainsRecords) {
  test_file a("a");
  test_file b("b");
  init_file_scope(&a, true);
  init_file_scope(&b, true);
  define_in(&a, "X", "a");
  define_in(&b, "X", "b");
  define_in(&b, "Y", "b");
  // Both chains have a set for the file followed by the global link. Y is added to the receiving
  // set, but X keeps the value "a" it already had there.
  merge_scope_chains(&a.vars, b.vars);
  EXPECT_EQ("a", seen_from(&a, "X"));
  EXPECT_EQ("b", seen_from(&a, "Y"));
  EXPECT_EQ(&global_link, a.vars->next);
}

TEST_F(ScopeTest, MergeIntoAnEmptyChainTakesTheOther) {
  test_file b("b");
  init_file_scope(&b, true);
  chain_link* empty = nullptr;
  merge_scope_chains(&empty, b.vars);
  // The receiving pointer is simply set to the other chain, with no records copied. A chain that
  // holds only the global link counts as empty in the same way.
  EXPECT_EQ(b.vars, empty);
  chain_link* global_only = &global_link;
  merge_scope_chains(&global_only, b.vars);
  EXPECT_EQ(b.vars, global_only);
}

TEST_F(ScopeTest, MergeAttachesTheLongerRest) {
  test_file parent("p");
  test_file b("b");
  b.needed_by = &parent;
  test_file a("a");
  init_file_scope(&a, true);
  init_file_scope(&b, true);
  define_in(&parent, "Z", "parent");
  merge_scope_chains(&a.vars, b.vars);
  // The receiving chain is its own set and the global link; the other one also has the parent's
  // set in between. That extra part is attached as it is, so Z is found through the parent's own
  // link.
  EXPECT_EQ(parent.vars, a.vars->next);
  EXPECT_EQ("parent", seen_from(&a, "Z"));
}

}  // namespace
}  // namespace vars

namespace vars {
namespace {

// A chain of files each needed by the next; the last is needed by nothing.
struct file_chain {
  // The needed_by pointers refer to members of the same object, so a copy would still point into
  // the original.
  test_file top{"top"};
  test_file middle{"middle"};
  test_file bottom{"bottom"};
  file_chain() {
    middle.needed_by = &top;
    bottom.needed_by = &middle;
  }
};

TEST_F(ScopeTest, PassedOverEmptySetsAreLookedAtAgainOnceTheyHoldSomething) {
  file_chain chain;
  init_file_scope(&chain.bottom, false);
  define_in(&chain.top, "V", "top");
  // This first lookup goes past the middle set while it is empty. The definitions that follow must
  // still be found, so having skipped a set once may not hide it for good.
  EXPECT_EQ("top", seen_from(&chain.bottom, "V"));  // passes the empty set of middle
  define_in(&chain.middle, "V", "middle");
  EXPECT_EQ("middle", seen_from(&chain.bottom, "V"));
  define_in(&chain.middle, "P", "private", true);
  // The private record is in the set of middle, which bottom reaches only through an inherited
  // link.
  EXPECT_EQ("<undefined>", seen_from(&chain.bottom, "P"));
}

TEST_F(ScopeTest, ALinkedChainIsLinkedAgainAfterAScopeChange) {
  file_chain chain;
  test_file other("other");
  init_file_scope(&chain.bottom, false);
  EXPECT_EQ(chain.middle.vars, chain.bottom.vars->next);
  // Nothing changed: the chain is kept.
  init_file_scope(&chain.bottom, false);
  EXPECT_EQ(chain.middle.vars, chain.bottom.vars->next);
  chain.bottom.needed_by = &other;
  // The new parent must be announced before the scope is initialised again; without a noted change
  // the existing chain is kept, as the second call above shows.
  note_scope_change();  // as the update walk does when it sets a new parent
  init_file_scope(&chain.bottom, false);
  EXPECT_EQ(other.vars, chain.bottom.vars->next);
  define_in(&other, "V", "other");
  EXPECT_EQ("other", seen_from(&chain.bottom, "V"));
}

}  // namespace
}  // namespace vars
