// The update walk over the file graph: one file, one double-colon entry, one
// prerequisite, and the start and end of a file's remaking.
#pragma once

#include "graph/file_table.h"

namespace update {

// Flips after each complete pass over the goals: an entry whose
// considered_mark equals it was already considered in the current pass.
extern bool pass_mark;
// Recipes started (by the job machinery, and by finish_update when touching).
extern unsigned recipes_started;
// Moves whenever something the look through intermediate files depends on may
// have changed: a remake started or finished, a prerequisite link dropped or
// pointed elsewhere, the file system changed.  Starts at 1.
extern uint64_t walk_changes;

// The current value of walk_changes, moved first when the file system changed.
uint64_t walk_epoch();
// Records that the update walk's state changed (see walk_changes).
inline void note_walk_change() { ++walk_changes; }
// Makes `parent` the file that needs `file` (whose scope `file` inherits).
void set_needed_by(graph::file_node* file, graph::file_node* parent);

// Updates `file` and every entry of its double-colon chain; a status.
graph::update_status update_target(graph::file_node* file, unsigned depth);
// True when the walk, now `depth` levels down, should go on on the deep stack
// (platform/deep_stack.h) and is not there yet.
bool walk_needs_deep_stack(unsigned depth);
// Runs `work(argument)` with the walk on the deep stack.
void walk_on_deep_stack(void (*work)(void*), void* argument);
// Updates one entry; a status.
graph::update_status update_entry(graph::file_node* file, unsigned depth);
// Brings the prerequisite `file` up to date, looking through intermediate
// files; sets *must_remake when the dependent (of time `dependent_time`)
// has to be remade.
graph::update_status check_prerequisite(graph::file_node* file, unsigned depth, graph::timestamp dependent_time,
                                        bool* must_remake);
// Starts or simulates the remaking of a file that must be remade.
void start_remake(graph::file_node* file);
// Records that the update of `file` is over (also called by the job machinery).
void finish_update(graph::file_node* file);
// The "No rule to make target" diagnostic: fatal unless -k.
void report_no_rule(graph::file_node* file);

// --- shared helpers (walk_helpers.cpp) ---

// The first entry of the file's double-colon chain, or the file itself.
graph::file_node* chain_head(graph::file_node* file);
// known_mtime when known, else lookup_mtime with `search`.
graph::timestamp current_mtime(graph::file_node* file, bool search = true);
// Whether any entry of the chain of `file` is running or waits for prerequisites.
bool chain_is_running(graph::file_node* file);
// Looks for an implicit rule once for a file without recipe (not phony),
// then falls back to the recipe of .DEFAULT for a file that is no target,
// announcing that with `default_message` under the implicit debug bit.
void find_recipe(graph::file_node* file, unsigned depth, const char* default_message);

}  // namespace update
