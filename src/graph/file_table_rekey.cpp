// Moving an entry to a new key: when directory search finds a file under
// another name, the entry of the old name may meet an existing entry of the
// new name, and the two become one.
#include <cstdlib>
#include <cstring>

#include "core/hash_table.h"
#include "graph/recipe.h"
#include "graph/file_name_filter.h"
#include "graph/file_table.h"
#include "run/messages.h"
#include "vars/variables.h"

namespace graph {

namespace {

// Only one recipe survives a merge; the user learns which one and why.
void merge_recipes(file_node* target, file_node* source, const char* key) {
  if (source->recipe == nullptr) return;
  if (target->recipe == nullptr) {
    target->recipe = source->recipe;
    return;
  }
  if (target->recipe == source->recipe) return;
  const run::source_loc* where = &source->recipe->location;
  const run::source_loc& theirs = target->recipe->location;
  if (theirs.file != nullptr) {
    run::msg_error(where, "Recipe was specified for file '%s' at %s:%lu,", source->name, theirs.file,
                   theirs.line);
  } else {
    run::msg_error(where, "Recipe for file '%s' was found by implicit rule search,", source->name);
  }
  run::msg_error(where, "but '%s' is now considered the same file as '%s'.", source->name, key);
  run::msg_error(where, "Recipe for '%s' will be ignored in favor of the one for '%s'.", key, source->name);
}

void merge_colon_kinds(file_node* target, file_node* source, const char* key) {
  if (target->double_colon_head != nullptr) {
    if (source->declared_target && source->double_colon_head == nullptr) {
      run::msg_fatal(nullptr, "can't rename single-colon '%s' to double-colon '%s'", source->name, key);
    }
  } else if (source->double_colon_head != nullptr) {
    if (target->declared_target) {
      run::msg_fatal(nullptr, "can't rename double-colon '%s' to single-colon '%s'", source->name, key);
    }
    target->double_colon_head = source->double_colon_head;
  }
}

void merge_entries(file_node* target, file_node* source, const char* key) {
  merge_recipes(target, source, key);
  prereq** tail = &target->prereqs;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = source->prereqs;
  if (source->vars != nullptr) vars::merge_scope_chains(&target->vars, source->vars);
  merge_colon_kinds(target, source, key);
  if (source->known_mtime > target->known_mtime) target->known_mtime = source->known_mtime;
  target->mtime_before_remake = source->mtime_before_remake;
  target->is_precious = target->is_precious || source->is_precious;
  target->implicit_tried = target->implicit_tried || source->implicit_tried;
  target->in_progress = target->in_progress || source->in_progress;
  target->was_updated = target->was_updated || source->was_updated;
  target->declared_target = target->declared_target || source->declared_target;
  target->from_command_line = target->from_command_line || source->from_command_line;
  target->is_phony = target->is_phony || source->is_phony;
  target->is_loaded = target->is_loaded || source->is_loaded;
  target->vpath_ignored = target->vpath_ignored || source->vpath_ignored;
  target->is_builtin = false;
  source->merged_into = target;
}

}  // namespace

void file_rekey(file_node* file, const char* key) {
  file->is_builtin = false;
  if (file->hname == key || std::strcmp(file->hname, key) == 0) return;
  file_node* current = follow_renames(file);
  // The entry we move must be the one the table holds under the old key;
  // anything else means the table and its entries disagree.
  if (current->hname != file->hname && std::strcmp(current->hname, file->hname) != 0) std::abort();
  if (core::ht_take(&file_table, current) != current) std::abort();

  file_node probe_key;
  probe_key.hname = key;
  void** slot = core::ht_probe(&file_table, &probe_key);
  for (file_node* entry = current; entry != nullptr; entry = entry->chain_next) entry->hname = key;
  if (core::ht_slot_empty(slot)) {
    core::ht_put_at(&file_table, current, slot);
    note_file_name(key);
    return;
  }
  merge_entries(static_cast<file_node*>(*slot), current, key);
}

void file_rename(file_node* file, const char* name) {
  file_rekey(file, name);
  for (file_node* entry = file; entry != nullptr; entry = entry->chain_next) entry->name = entry->hname;
}

}  // namespace graph
