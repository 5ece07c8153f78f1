// Finalising the graph: each special target becomes its flag or switch.
#include <functional>

#include "graph_fixture.h"
#include "run/settings.h"

namespace graph {
namespace {

using FinalizeGraphTest = GraphTest;

TEST_F(FinalizeGraphTest, SpecialTargetsMarkTheirPrerequisites) {
  struct Case {
    const char* target;
    std::function<bool(const file_node*)> marked;
  };
  // Each predicate must hold for the listed prerequisites and fail for an unrelated file, so it
  // checks the complete effect of its target. For example, .INTERMEDIATE must not set the
  // secondary flag, while .SECONDARY sets both.
  const Case cases[] = {
      {".PRECIOUS", [](const file_node* f) { return f->is_precious; }},
      {".LOW_RESOLUTION_TIME", [](const file_node* f) { return f->low_res_time; }},
      {".PHONY",
       [](const file_node* f) {
         // A phony file also becomes a declared target, and both its times are set to absent, so
         // no file on disk can make it look up to date.
         return f->is_phony && f->declared_target && f->known_mtime == ts_absent &&
                f->mtime_before_remake == ts_absent;
       }},
      {".INTERMEDIATE", [](const file_node* f) { return f->is_intermediate && !f->is_secondary; }},
      {".SECONDARY", [](const file_node* f) { return f->is_intermediate && f->is_secondary; }},
      {".IGNORE", [](const file_node* f) { return f->recipe_flags == 4; }},
      {".SILENT", [](const file_node* f) { return f->recipe_flags == 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    reset_file_table_for_tests();
    file_node* head = add("dc");
    head->double_colon_head = head;
    // The special target names "dc" once, yet both entries of its chain have to be marked.
    file_node* second = add("dc");
    rule(c.target, "x dc");
    file_node* other = add("y");
    finalize_graph();
    EXPECT_TRUE(graph_finalized);
    EXPECT_TRUE(c.marked(file_find("x")));
    EXPECT_TRUE(c.marked(head));
    EXPECT_TRUE(c.marked(second));
    EXPECT_FALSE(c.marked(other));
    // With prerequisites listed, .SECONDARY, .IGNORE and .SILENT affect those files and must leave
    // the global switches off.
    EXPECT_FALSE(all_files_secondary);
    EXPECT_EQ(0, run::settings.ignore_errors);
    EXPECT_EQ(0, run::settings.silent);
  }
}

TEST_F(FinalizeGraphTest, PrerequisitesOfEveryChainEntryCount) {
  file_node* first = rule(".PHONY", "a");
  first->double_colon_head = first;
  file_node* second = add(".PHONY");
  // This goes on the second chain entry, so reading only the head's prerequisites would miss "b".
  give_prereqs(second, "b");
  finalize_graph();
  EXPECT_TRUE(file_find("a")->is_phony);
  EXPECT_TRUE(file_find("b")->is_phony);
}

TEST_F(FinalizeGraphTest, BareSecondaryKeepsEveryFile) {
  rule(".SECONDARY", "");
  file_node* some = add("some");
  finalize_graph();
  EXPECT_TRUE(all_files_secondary);
  // With no prerequisites the effect spreads to every file, but as intermediate only; the
  // secondary flag remains for files named explicitly.
  EXPECT_TRUE(some->is_intermediate);
  EXPECT_FALSE(some->is_secondary);
}

TEST_F(FinalizeGraphTest, BareTargetsTurnOnGlobalSwitches) {
  struct Case {
    const char* target;
    std::function<bool()> on;
  };
  const Case cases[] = {
      {".IGNORE", [] { return run::settings.ignore_errors; }},
      {".SILENT", [] { return run::settings.silent; }},
      {".EXPORT_ALL_VARIABLES", [] { return vars::export_all; }},
      {".NOTPARALLEL", [] { return not_parallel; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    reset_file_table_for_tests();
    reset_finalize_graph_for_tests();
    driver::reset_options_for_tests();
    // The test clears this switch itself, before each case and again at the end, so that a value
    // left on cannot satisfy or disturb a later check.
    vars::export_all = false;
    add(c.target);  // named only as a prerequisite somewhere: no effect
    finalize_graph();
    EXPECT_FALSE(c.on());
    // This returns the entry added above and declares it as a target with no prerequisites; that
    // declaration is the only difference between the two runs.
    rule(c.target, "");
    finalize_graph();
    EXPECT_TRUE(c.on());
  }
  vars::export_all = false;
}

TEST_F(FinalizeGraphTest, UndeclaredIgnoreWithPrerequisitesDoesNothing) {
  file_node* ignore = add(".IGNORE");
  give_prereqs(ignore, "x");
  finalize_graph();
  // An undeclared .IGNORE has no effect at all, neither on its prerequisites nor on the global
  // switch.
  EXPECT_EQ(0, file_find("x")->recipe_flags);
  EXPECT_EQ(0, run::settings.ignore_errors);
}

TEST_F(FinalizeGraphTest, WithoutSecondExpansionInProgressIsCleared) {
  file_node* file = add("f");
  file->in_progress = true;
  finalize_graph();
  EXPECT_FALSE(file->in_progress);
}

}  // namespace
}  // namespace graph
