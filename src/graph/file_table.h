// The file table: one file_node per name met as a target, prerequisite, goal
// or makefile, keyed by name; prerequisite links hang off the entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/hash_table.h"
#include "graph/timestamp.h"

namespace vars {
struct chain_link;
}
namespace graph {

struct recipe;

// How the update of a file came out.  Ordered: where statuses combine, the
// larger one wins.
enum class update_status : int32_t {
  status_success = 0,   // up to date, or remade without error
  status_none = 1,      // nothing decided yet (every new entry)
  status_question = 2,  // out of date under -q
  status_failed = 3,    // a recipe or a prerequisite failed, or no rule
};
using enum update_status;

// Where a file's recipe stands.
enum class recipe_state : int32_t {
  state_not_started = 0,
  state_prereqs_running = 1,  // waits for prerequisites whose recipes run
  state_running = 2,          // a job runs (or is deferred to run) its recipe
  state_finished = 3,         // the update of the file is over for this run
};
using enum recipe_state;

struct file_node;

// One element of a prerequisite list.  The same record serves the goal list,
// the makefile list and a pattern rule's prerequisite patterns.
struct prereq {
  prereq* next = nullptr;  // next element, or null
  const char* name =
      nullptr;  // interned (a private copy while needs_second_expansion); may be null once file is set
  const char* stem = nullptr;  // interned static-pattern stem for this prerequisite, or null
  file_node* file = nullptr;   // the file it refers to; null until attached (by prereqs_enter or later)
  // A one-byte mark whose meaning depends on the list it is on:
  // - a file's prerequisites: set by the update walk when the prerequisite
  //   changed or is newer than the target (the words of $?);
  // - the update's working copy of the goals: a recipe was started for it;
  // - a pattern rule's prerequisites: the pattern's directory does not exist;
  // - prerequisites an implicit chain found through a terminal rule: the
  //   file is not to be searched for rules when the chain is entered.
  uint8_t change_mark = 0;
  uint8_t makefile_flags = 0;       // on the makefile list only: the reader's mf_ flags for that makefile
  bool order_only : 1 = false;      // listed after "|": its time never makes the target out of date
  bool static_pattern : 1 = false;  // name is a static-pattern prerequisite still to combine with stem
  bool needs_second_expansion : 1 = false;  // name is expanded again once every makefile is read
  bool missing_ok : 1 = false;              // on the makefile or goal list: a missing file is no error

  // Prerequisite records are many and small: they come from a pool that
  // keeps the records of one list close together (new and delete as usual).
  static void* operator new(size_t size);
  static void operator delete(void* record);
};

struct time_probe;

// One file: a name met as a target, prerequisite, goal or makefile.  Created
// zeroed by file_add (or as a temporary by implicit search) and never freed.
struct file_node {
  // Interned; the name recipes, automatic variables and messages use.  It
  // stays as written while directory search moves the entry to the path it found
  // (hname), so that a recipe remakes the file here; it becomes that path
  // once the file is found up to date, or at once for a GPATH directory.
  const char* name = nullptr;
  const char* hname =
      nullptr;  // interned key in the table; equal to name unless directory search rekeyed the entry
  // Always null: directory search rekeys the entry instead (hname above).
  // Only file_table_verify looks at it.
  const char* vpath = nullptr;
  prereq* prereqs = nullptr;  // every prerequisite in makefile order, order-only and duplicates included
  graph::recipe* recipe =
      nullptr;                   // the recipe that remakes the file, or null; shared with the rule, not owned
  const char* stem = nullptr;    // interned stem of the implicit or static pattern rule that applied, or null
  prereq* also_makes = nullptr;  // the other targets one run of this file's pattern-rule recipe makes
  file_node* chain_next = nullptr;     // next entry of a double-colon chain, or null
  file_node* chain_last = nullptr;     // on the chain's first entry: its last entry (itself when alone)
  file_node* merged_into = nullptr;    // the entry file_rekey merged this one into, or null; see follow_renames
  ::vars::chain_link* vars = nullptr;  // target-specific variables, filled by init_file_scope
  ::vars::chain_link* pattern_vars = nullptr;  // the pattern-specific variables that matched the name
  file_node* needed_by = nullptr;  // the dependent that last had this file considered ("needed by" messages)
  file_node* double_colon_head =
      nullptr;                         // first entry of its double-colon chain; null for a single-colon file
  timestamp known_mtime = ts_unknown;  // modification time once looked up, else ts_unknown
  time_probe* prefetch = nullptr;      // its status being taken ahead (time_prefetch.h), or null
  timestamp mtime_before_remake =
      ts_unknown;  // the time known before this run remade the file (set by finish_update)
  // The update walk's summary of its last complete look through this
  // intermediate file: valid while update::walk_changes equals looked_at.
  uint64_t looked_at = 0;
  timestamp looked_newest = ts_unknown;  // newest time met below; ts_unknown: none
  uint64_t scope_linked_at = 0;  // the value of vars::scope_changes when this file's scope was last linked
  int32_t recipe_flags =
      0;  // line flags OR-ed into every line: line_silent (.SILENT), line_ignore_errors (.IGNORE)
  update_status remake_status = status_none;       // how the update came out; final once was_updated is set
  recipe_state command_state = state_not_started;  // where the recipe stands; set for also_makes too
  bool is_builtin : 1 = false;   // entered by the built-in rules; cleared once a makefile names it again
  bool is_precious : 1 = false;  // never deleted on interrupt or as an intermediate (.PRECIOUS)
  bool is_loaded : 1 = false;    // an object the load directive loaded; remade like a makefile
  bool low_res_time : 1 =
      false;  // only whole seconds of its time count (.LOW_RESOLUTION_TIME, archive members)
  bool implicit_tried : 1 = false;  // implicit rule search was done (or is not wanted) for it
  bool in_progress : 1 =
      false;  // on the chain's first entry: its prerequisites are being updated (cycle check)
  bool was_updated : 1 = false;  // the update of the file is over for this run
  bool declared_target : 1 =
      false;  // named as a target of a rule (or made one by a special target or a pattern rule)
  bool from_command_line : 1 = false;  // named as a goal on the command line
  bool is_phony : 1 = false;           // a prerequisite of .PHONY
  bool is_intermediate : 1 = false;    // made on the way to another file; removed at the end of the run
  bool is_secondary : 1 = false;       // an intermediate that is kept (.SECONDARY)
  bool missing_ok : 1 = false;     // a missing makefile that is no error (default name, MAKEFILES, -include)
  bool vpath_ignored : 1 = false;  // must be remade, so the path directory search found is not used
  bool pattern_vars_searched : 1 = false;  // pattern_vars was looked up
  bool considered_mark : 1 = false;  // equal to update::pass_mark once the file was considered in this pass
  // Copied from missing_ok when the file's update begins and cleared once
  // "No rule to make target" was given, so that a failure met while a missing
  // file was acceptable is reported when the file is needed without that allowance.
  bool no_diagnostic : 1 = false;
  bool looked_absent : 1 = false;  // a file met below does not exist
};

// Every file_node keyed by hname; only the first entry of a double-colon chain.
extern core::hash_table file_table;
// The entry of .DEFAULT, entered before the makefiles are read; null before.
extern file_node* default_rule_file;
// Set by finalize_graph; afterwards the reader accepts no new rule.
extern bool graph_finalized;
// Set by .SECONDARY without prerequisites: no intermediate file is deleted.
extern bool all_files_secondary;

// Creates the file table (1000 slots requested); called once at start-up.
// Entries are never freed: release the table without its items.
void init_file_table();
// Empties the table and the globals above for a test's fresh start.
void reset_file_table_for_tests();
// The entry for `name` after normalising leading "./", or null.
file_node* file_find(const char* name);
// The entry for the interned `name` (new, or the existing single-colon one).
file_node* file_add(const char* name);
// file_find, or file_add when there is no entry: the entry a prerequisite
// named `name` (interned) refers to.
file_node* file_enter(const char* name);
// The last entry reached by following merged_into from `file`.
file_node* follow_renames(file_node* file);
// Moves `file` (and its double-colon chain) to the interned `key`, merging it
// into an entry already there; fatal for incompatible colon kinds.
void file_rekey(file_node* file, const char* key);
// file_rekey, then the name of every entry of the chain becomes the new key.
void file_rename(file_node* file, const char* name);
// Sets command_state of `file` and of every file it also makes.
void set_recipe_state(file_node* file, recipe_state state);

// --- prerequisite lists (file_table_prereqs.cpp) ---

// Parses the prerequisite text (modified in place) into prereq entries; the
// names after a "|" are order-only.  Null when there is no name.
prereq* prereqs_split(char* text);
// Applies `stem` (null: none) to static-pattern names and attaches a file to
// every entry not awaiting second expansion; returns the possibly shorter list.
prereq* prereqs_enter(prereq* list, const char* stem);
// Frees one entry made by the name-list parser (new) and its private name.
void prereq_free(prereq* entry);
// Forgets the records freed so far, before the arena they lie in is given
// back (core::release_arena_for_tests).
void reset_prereq_pool_for_tests();

}  // namespace graph
