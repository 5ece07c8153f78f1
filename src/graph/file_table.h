// The file table: one file_node per name met as a target, prerequisite, goal
// or makefile, keyed by name; prerequisite links hang off the entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/hash_table.h"
#include "graph/timestamp.h"

namespace vars { struct chain_link; }
namespace graph {

struct recipe;

enum : int { status_success = 0, status_none = 1, status_question = 2, status_failed = 3 };
enum : int { state_not_started = 0, state_prereqs_running = 1, state_running = 2, state_finished = 3 };

struct file_node;

struct prereq {
  prereq* next = nullptr;
  const char* name = nullptr;  // interned, or a private copy while needs_second_expansion
  const char* stem = nullptr;
  file_node* file = nullptr;
  uint8_t change_mark = 0;     // on the makefile list: the reader's mf_ flags
  bool order_only : 1 = false;
  bool static_pattern : 1 = false;
  bool needs_second_expansion : 1 = false;
  bool missing_ok : 1 = false;

  // Prerequisite records are many and small: they come from a pool that
  // keeps the records of one list close together (new and delete as usual).
  static void* operator new(size_t size);
  static void operator delete(void* record);
};

struct file_node {
  const char* name = nullptr;   // interned
  const char* hname = nullptr;  // interned key in the table
  const char* vpath = nullptr;
  prereq* prereqs = nullptr;
  graph::recipe* recipe = nullptr;
  const char* stem = nullptr;
  prereq* also_makes = nullptr;
  file_node* chain_next = nullptr;
  file_node* chain_last = nullptr;
  file_node* merged_into = nullptr;
  ::vars::chain_link* vars = nullptr;
  ::vars::chain_link* pattern_vars = nullptr;
  file_node* needed_by = nullptr;
  file_node* double_colon_head = nullptr;
  timestamp known_mtime = ts_unknown;
  timestamp mtime_before_remake = ts_unknown;
  int32_t recipe_flags = 0;
  int32_t remake_status = status_none;
  int32_t command_state = state_not_started;
  bool is_builtin : 1 = false;
  bool is_precious : 1 = false;
  bool is_loaded : 1 = false;
  bool low_res_time : 1 = false;
  bool implicit_tried : 1 = false;
  bool in_progress : 1 = false;
  bool was_updated : 1 = false;
  bool declared_target : 1 = false;
  bool from_command_line : 1 = false;
  bool is_phony : 1 = false;
  bool is_intermediate : 1 = false;
  bool is_secondary : 1 = false;
  bool missing_ok : 1 = false;
  bool vpath_ignored : 1 = false;
  bool pattern_vars_searched : 1 = false;
  bool considered_mark : 1 = false;
  bool no_diagnostic : 1 = false;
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
void set_recipe_state(file_node* file, int state);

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
