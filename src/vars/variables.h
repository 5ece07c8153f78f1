// Variables and their scopes: records, sets, scope chains, origins and their
// precedence, assignment, lookup, pattern-specific values, the environment of
// child processes and the variable sections of the data-base print.
#pragma once

#include <cstddef>

#include "core/hash_table.h"
#include "run/messages.h"

namespace graph {
struct file_node;
}

namespace vars {

// Where a value came from, in precedence order.
enum var_origin : int {
  origin_default = 0,
  origin_environment = 1,
  origin_file = 2,
  origin_env_override = 3,
  origin_command_line = 4,
  origin_override = 5,
  origin_automatic = 6,
};

// The assignment operator of a text.
enum var_flavor : int {
  flavor_none = 0,         // the text is no assignment
  flavor_simple = 1,       // := and ::=
  flavor_recursive = 2,    // =
  flavor_append = 3,       // +=
  flavor_conditional = 4,  // ?=
  flavor_shell = 5,        // !=
};

// Whether a variable goes into the environment of child processes.
enum export_state : int {
  export_yes = 0,      // always
  export_no = 1,       // never
  export_if_set = 2,   // unless its origin is origin_default
  export_default = 3,  // decided by origin, name and export_all
};

enum : unsigned { reentry_allowance_max = 32767 };

struct var_record {
  char* name = nullptr;   // owned; a scanned template points into its text
  char* value = nullptr;  // owned; unexpanded when recursive
  // A list grown by += is measured once by the append that grew it, so that
  // the next append and lastword need not run along it again: its length,
  // while value is still the block measured_block.  Every writer that gives
  // value another block goes through replace_value, which forgets it.
  const char* measured_block = nullptr;
  size_t measured_length = 0;
  run::source_loc defined_at;  // file null: not from a makefile line
  size_t name_length = 0;
  bool recursive : 1 = false;
  bool append : 1 = false;  // target/pattern += joined at expansion
  bool target_scoped : 1 = false;
  bool has_side_effect : 1 = false;  // .VARIABLES and .RECIPEPREFIX
  bool env_name_ok : 1 = false;
  bool in_expansion : 1 = false;
  bool is_private : 1 = false;
  unsigned reentry_allowance : 15 = 0;
  var_flavor flavor = flavor_none;  // meaningful on pattern templates only
  var_origin origin = origin_default;
  export_state export_setting = export_default;  // "export" is a C++ keyword
};

// A hash table of var_record keyed by (name, name_length).
struct var_set {
  core::hash_table table;
  bool passed_over = false;  // a link's skip_to passes this set while it is empty
};

// One link of a scope chain; every chain ends at global_link.
struct chain_link {
  chain_link* next = nullptr;
  var_set* set = nullptr;
  bool next_is_inherited = false;  // crossing to next hides private variables
  // Lookups pass over runs of empty sets (a long chain of intermediate files
  // inherits nothing but empty sets): the first link at or after this one
  // whose set holds something, valid while skip_at equals scope_changes, and
  // whether the run crossed an inherited edge.
  chain_link* skip_to = nullptr;
  uint64_t skip_at = 0;
  bool skip_inherited = false;
};

using var_set_chain = chain_link*;

// One target-pattern-specific assignment; lives until the program ends.
struct pattern_assignment {
  pattern_assignment* next = nullptr;
  const char* after_percent = nullptr;  // in `pattern`, just past its first unescaped %
  const char* pattern = nullptr;        // owned copy, the % included
  size_t pattern_length = 0;
  var_record template_var;  // "template" is a C++ keyword
};

enum : unsigned {
  global_set_size = 523,
  file_set_size = 23,
  pushed_set_size = 13,
  pattern_set_size = 13,
  child_env_set_size = 523,
};

extern var_set global_set;
extern chain_link global_link;
extern chain_link* current_scope;  // lookups start here; initially &global_link

// Makes `link` the current scope for the life of the guard, then puts the
// previous one back on every way out of the block.
class current_scope_guard {
 public:
  explicit current_scope_guard(chain_link* link) : saved_(current_scope) { current_scope = link; }
  ~current_scope_guard() { current_scope = saved_; }
  current_scope_guard(const current_scope_guard&) = delete;
  current_scope_guard& operator=(const current_scope_guard&) = delete;

 private:
  chain_link* saved_;
};
extern pattern_assignment* pattern_assignments;  // ascending by pattern_length
extern bool export_all;
extern var_record env_shell_record;  // value null when the environment had no SHELL
extern char recipe_prefix;           // a tab at start

// --- records and sets (variables.cpp) ---

// Creates the global set and the global scope; called once at start-up.
void init_variables();
// Drops every variable, scope, pattern entry and setting for a test's fresh start.
void reset_variables_for_tests();
// Hashes of var_set: the string hash pair over the first name_length bytes.
uint32_t var_name_hash_primary(const void* record);
uint32_t var_name_hash_step(const void* record);
// 0 when both records have the same name and length.
int var_name_compare(const void* key, const void* record);
// Sets up an empty set of the requested size.
void init_var_set(var_set* set, unsigned size);
// New empty set of the requested size, owned by the caller.
var_set* new_var_set(unsigned size);
// Frees every record of the set (names and values too) and the set's slots.
void release_var_set(var_set* set);
// Frees one record with its name and value.
void free_var_record(var_record* record);
// The origin as the -e switch makes it count (environment becomes env_override).
var_origin effective_origin(var_origin origin);
// True when `name` may be put into an environment (letter or _, then alnum or _).
bool is_env_name(const char* name, size_t length);
// The record now holding the name in `set` (null: global_set): new, replaced,
// or the stronger one already there, unchanged.
var_record* define_var(const char* name, size_t length, const char* value, var_origin origin, bool recursive,
                       var_set* set, const run::source_loc* loc);
// define_var of `var`'s own name in its own set with the value "OLD TEXT",
// made by growing the value in place: `var` back, changed or (a stronger
// origin holding it) unchanged.
var_record* extend_var(var_record* var, const char* text, var_origin origin, bool recursive,
                       const run::source_loc* loc);
// Gives `var` the heap block `value` as its value (the old block is the
// caller's to free) and forgets the old one's measure.
inline void replace_value(var_record* var, char* value) {
  var->value = value;
  var->measured_block = nullptr;
}
// The length of `var`'s value: remembered for a list grown in place, else measured.
size_t value_length(const var_record* var);
// Removes the name from `set` (null: global_set) when `origin` is at least the stored one.
void undefine_var(const char* name, size_t length, var_origin origin, var_set* set);
// The record of the name in `set` only, or null.
var_record* lookup_var_in_set(const char* name, size_t length, var_set* set);

// --- assignment (var_assign.cpp, var_scan.cpp) ---

// Position just after the assignment operator of `text`, or null when it is no
// assignment; fills the template's name (into `text`), name_length, value
// (into `text`, blanks skipped) and flavor.
const char* scan_assignment(const char* text, var_record* templ);
// scan_assignment, then the name is replaced by its owned expansion; null when
// no assignment.  Fatal "empty variable name" at templ->defined_at.
var_record* read_assignment(var_record* templ, const char* text);
// Performs one assignment with the operator's meaning; returns the record.
var_record* assign_var(const run::source_loc* loc, const char* name, const char* value, var_origin origin,
                       var_flavor flavor, bool target_scope);
// Reads and performs the assignment in `text`; null when it is no assignment.
var_record* try_assignment(const run::source_loc* loc, const char* text, var_origin origin, bool target_scope);

// --- lookup and scopes (scope.cpp) ---

// The visible record of the name along the chain from current_scope, or null.
var_record* lookup_var(const char* name, size_t length);
// Pushes a fresh 13-bucket scope for foreach/call; returns the current link.
chain_link* push_scope();
// Drops the scope pushed last with its records.
void pop_scope();
// Builds the file's chain (own set, pattern-specific set, inherited scopes);
// a chain linked since the last scope change is kept as it is.
void init_file_scope(graph::file_node* file, bool reading);
// Moves whenever a file's chain may need linking again or a passed-over empty
// set may hold something (a file's parent in the update walk changed, a
// target-specific variable was set, chains were merged, a variable was
// defined in a passed-over set); starts at 1.
extern uint64_t scope_changes;
// Records such a change.
inline void note_scope_change() { ++scope_changes; }
// Folds chain B into *A; A's records win.
void merge_scope_chains(chain_link** a, chain_link* b);

// --- variables with side effects (var_special.cpp) ---

// Rebuilds the .VARIABLES value when the count of globals changed.
void refresh_variable_list(var_record* record);
// recipe_prefix follows the .RECIPEPREFIX value (tab when empty).
void apply_recipe_prefix(var_record* record);

// --- pattern-specific values (pattern_vars.cpp) ---

// New entry for `pattern` (copied) whose first unescaped % is at `percent`;
// the caller fills its template.
pattern_assignment* add_pattern_assignment(const char* pattern, const char* percent);
// The first entry after `previous` (null: from the head) matching `target`, or null.
pattern_assignment* next_matching_assignment(const pattern_assignment* previous, const char* target);

// --- start-up (var_startup.cpp) and child environment (child_env.cpp) ---

// MAKELEVEL, MAKE_VERSION, MAKE_HOST, SHELL, MAKEFILES and the D/F automatics.
void define_startup_vars();
// Null-terminated "name=value" array for a child of `file` (null: current
// scope); the array and its texts are owned by the caller.
char** build_child_env(graph::file_node* file);
// Frees an array from build_child_env.
void free_child_env(char** env);
// Sets the program's own PATH to the expansion of $(PATH).
void sync_process_path();

// --- data-base print (var_print.cpp) ---

// The "# Variables" section of -p.
void dump_variables();
// The automatic variables of the file's own set, with the set's statistics.
void print_file_auto_vars(graph::file_node* file);
// The other variables of the file's own set, each led by "name: ".
void print_target_vars(graph::file_node* file);

}  // namespace vars
