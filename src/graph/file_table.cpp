// The file table: creation, look-up with "./" normalisation, entry of new
// names (single- and double-colon) and the recipe state of made files.
#include "graph/file_table.h"

#include <cstring>
#include <new>

#include "core/arena.h"
#include "core/string_cache.h"
#include "graph/file_name_filter.h"
#include "graph/time_prefetch.h"

#include "platform/paths.h"

namespace graph {

core::hash_table file_table;
file_node* default_rule_file = nullptr;
bool graph_finalized = false;
bool all_files_secondary = false;

namespace {

uint32_t file_hash_primary(const void* item) {
  return core::string_hash_primary(static_cast<const file_node*>(item)->hname);
}

uint32_t file_hash_step(const void* item) {
  return core::string_hash_step(static_cast<const file_node*>(item)->hname);
}

int file_compare(const void* key, const void* item) {
  // Names are interned, so the same text is usually the same address.
  if (static_cast<const file_node*>(key)->hname == static_cast<const file_node*>(item)->hname) return 0;
  return std::strcmp(static_cast<const file_node*>(key)->hname, static_cast<const file_node*>(item)->hname);
}

}  // namespace

void init_file_table() {
  core::ht_setup(&file_table, 1000, file_hash_primary, file_hash_step, file_compare);
  default_rule_file = nullptr;
  graph_finalized = false;
  all_files_secondary = false;
  reset_file_name_filter();
}

void reset_file_table_for_tests() {
  // Entries and their prerequisite lists are left behind: tests are short.
  if (file_table.slots != nullptr) core::ht_release(&file_table, false);
  init_file_table();
}

file_node* file_find(const char* name) {
  // "./foo" and ".//foo" name foo; "./" alone stays "./".
  while (name[0] == '.' && platform::is_dir_separator(name[1]) && name[2] != '\0') {
    name += 2;
    while (platform::is_dir_separator(*name)) ++name;
  }
  if (*name == '\0') name = "./";
  file_node key;
  key.hname = name;
  return static_cast<file_node*>(core::ht_lookup(&file_table, &key));
}

namespace {

// Entries live for the whole run and are never freed one by one: they come
// from the arena, where the entries of one makefile lie close together.
file_node* new_entry(const char* name) {
  file_node* entry = new (core::arena_alloc(sizeof(file_node))) file_node();
  entry->name = name;
  entry->hname = name;
  entry->remake_status = status_none;
  return entry;
}

// The entry in `slot` (from a probe for `name` that left `hashes`), or a
// new one stored there.
file_node* add_at(const char* name, void** slot, const core::ht_key_hashes* hashes) {
  file_node* existing = core::ht_slot_empty(slot) ? nullptr : static_cast<file_node*>(*slot);
  if (existing != nullptr && existing->double_colon_head == nullptr) {
    existing->is_builtin = false;
    return existing;
  }
  file_node* entry = new_entry(name);
  if (existing != nullptr) {
    entry->double_colon_head = existing;
    existing->chain_last->chain_next = entry;
    existing->chain_last = entry;
  } else {
    entry->chain_last = entry;
    core::ht_put_at_hashed(&file_table, entry, slot, hashes);
    note_file_name(name);
    queue_time_probe(entry);
  }
  return entry;
}

// The hashes of an interned name: those its interning just computed when it
// was among the last ones, else computed here.
core::ht_key_hashes name_hashes(const char* name) {
  core::ht_key_hashes hashes;
  if (!core::recent_intern_hashes(name, &hashes)) hashes.primary = core::string_hash_primary(name);
  return hashes;
}

}  // namespace

file_node* file_add(const char* name) {
  file_node key;
  key.hname = name;
  core::ht_key_hashes hashes = name_hashes(name);
  void** slot = core::ht_probe_hashed(&file_table, &key, &hashes);
  return add_at(name, slot, &hashes);
}

file_node* file_enter(const char* name) {
  if (name[0] == '\0' || (name[0] == '.' && platform::is_dir_separator(name[1]))) {
    file_node* found = file_find(name);
    return found != nullptr ? found : file_add(name);
  }
  // One probe serves both the look-up and the insertion.
  file_node key;
  key.hname = name;
  core::ht_key_hashes hashes = name_hashes(name);
  void** slot = core::ht_probe_hashed(&file_table, &key, &hashes);
  if (!core::ht_slot_empty(slot)) return static_cast<file_node*>(*slot);
  return add_at(name, slot, &hashes);
}

file_node* follow_renames(file_node* file) {
  while (file->merged_into != nullptr) file = file->merged_into;
  return file;
}

void set_recipe_state(file_node* file, recipe_state state) {
  file->command_state = state;
  for (prereq* also = file->also_makes; also != nullptr; also = also->next) also->file->command_state = state;
}

}  // namespace graph
