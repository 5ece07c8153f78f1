// Small helpers shared by the update walk.
#include <cstdarg>
#include <cstdio>

#include "core/text.h"
#include "graph/file_table.h"
#include "graph/implicit_search.h"
#include "run/fs_changes.h"
#include "run/messages.h"
#include "run/settings.h"
#include "platform/deep_stack.h"
#include "update/lookup_mtime.h"
#include "update/update_walk.h"
#include "vars/variables.h"

namespace update {

// Holds the change counter of the update walk and the small queries the walk shares. A result
// remembered together with a walk_epoch value can be reused as long as the epoch stays the same,
// so code that alters what the walk depends on has to move the counter.
uint64_t walk_changes = 1;

namespace {
uint64_t fs_count_seen = 0;  // run::fs_change_count when walk_epoch last looked
}  // namespace

uint64_t walk_epoch() {
  if (run::fs_change_count != fs_count_seen) {
    // Several file system changes between two calls move the counter once: with 2 seen and 5 now,
    // walk_changes goes from 7 to 8, and the next call returns 8 again.
    fs_count_seen = run::fs_change_count;
    note_walk_change();
  }
  return walk_changes;
}

void set_needed_by(graph::file_node* file, graph::file_node* parent) {
  // Setting the same parent again must not move the counters, or remembered results would be
  // dropped for nothing.
  if (file->needed_by == parent) return;
  file->needed_by = parent;
  note_walk_change();
  vars::note_scope_change();
}

graph::file_node* chain_head(graph::file_node* file) {
  return file->double_colon_head != nullptr ? file->double_colon_head : file;
}

graph::timestamp current_mtime(graph::file_node* file, bool search) {
  return file->known_mtime != graph::ts_unknown ? file->known_mtime : lookup_mtime(file, search);
}

bool chain_is_running(graph::file_node* file) {
  // Starting at the head gives the same answer whichever entry of the chain is passed in.
  for (graph::file_node* entry = chain_head(file); entry != nullptr; entry = entry->chain_next) {
    if (entry->command_state == graph::state_running || entry->command_state == graph::state_prereqs_running) {
      return true;
    }
  }
  return false;
}

void find_recipe(graph::file_node* file, unsigned depth, const char* default_text) {
  if (!file->is_phony && file->recipe == nullptr && !file->implicit_tried) {
    bool found = graph::apply_implicit_rule(file, depth);
    run::debug_trace(run::debug_implicit, depth,
                     found ? "Found an implicit rule for '%s'.\n" : "No implicit rule found for '%s'.\n",
                     file->name);
    // Set after a failed search too, so the search is not repeated for this file.
    file->implicit_tried = true;
  }
  if (file->recipe == nullptr && !file->declared_target && graph::default_rule_file != nullptr &&
      graph::default_rule_file->recipe != nullptr) {
    run::debug_trace(run::debug_implicit, depth, default_text, file->name);
    // The recipe is shared with the .DEFAULT file, not copied.
    file->recipe = graph::default_rule_file->recipe;
  }
}

namespace {

// Below this many levels the walk goes on on a stack of its own, deep enough
// for chains of any length the memory holds: the process's own stack (8 MiB
// by default) would overflow at some tens of thousands of levels.
constexpr unsigned levels_on_first_stack = 1024;
// Set while the walk runs on the deep stack.
bool walking_deep = false;

}  // namespace

bool walk_needs_deep_stack(unsigned depth) { return depth >= levels_on_first_stack && !walking_deep; }

void walk_on_deep_stack(void (*work)(void*), void* argument) {
  walking_deep = true;
  platform::run_on_deep_stack(work, argument);
  walking_deep = false;
}

}  // namespace update
