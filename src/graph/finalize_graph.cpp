// Graph finalisation: second expansion over a snapshot of the table, then
// the special targets turned into flags on files and global switches.
#include "graph/finalize_graph.h"

#include <cstdlib>

#include "core/hash_table.h"
#include "graph/file_table.h"
#include "graph/second_expansion_internal.h"
#include "graph/rule_switches.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace graph {

bool not_parallel = false;

namespace {

void expand_chain(file_node* head) {
  for (file_node* entry = head; entry != nullptr; entry = entry->chain_next) prereqs_expand_second(entry);
}

void expand_all_prereqs() {
  // The expansion may add entries and so resize the table: walk a snapshot.
  void** snapshot = core::ht_to_vector(&file_table, nullptr, nullptr);
  file_node* suffixes = file_find(".SUFFIXES");
  if (suffixes != nullptr) expand_chain(suffixes);
  for (void** item = snapshot; *item != nullptr; ++item) {
    for (file_node* entry = static_cast<file_node*>(*item); entry != nullptr; entry = entry->chain_next) {
      if (suffixes != nullptr && entry->name == suffixes->name) continue;
      prereqs_expand_second(entry);
    }
  }
  std::free(snapshot);
}

void clear_in_progress(void* item) { static_cast<file_node*>(item)->in_progress = false; }

void set_precious(file_node* file) { file->is_precious = true; }
void set_low_res_time(file_node* file) { file->low_res_time = true; }
void set_phony(file_node* file) {
  file->is_phony = true;
  file->declared_target = true;
  file->known_mtime = ts_absent;
  file->mtime_before_remake = ts_absent;
}
void set_intermediate(file_node* file) { file->is_intermediate = true; }
void set_secondary(file_node* file) {
  file->is_intermediate = true;
  file->is_secondary = true;
}
void set_ignore(file_node* file) { file->recipe_flags |= 4; }
void set_silent(file_node* file) { file->recipe_flags |= 2; }

void intermediate_item(void* item) { set_intermediate(static_cast<file_node*>(item)); }

// Calls `mark` on every entry of the chain of each prerequisite of `entry`.
void mark_entry_prereqs(file_node* entry, void (*mark)(file_node*)) {
  for (prereq* link = entry->prereqs; link != nullptr; link = link->next) {
    for (file_node* file = link->file; file != nullptr; file = file->chain_next) mark(file);
  }
}

// mark_entry_prereqs for every entry of the chain of `head`; returns whether
// some entry had no prerequisites.
bool mark_prereqs(file_node* head, void (*mark)(file_node*)) {
  bool bare_entry = false;
  for (file_node* entry = head; entry != nullptr; entry = entry->chain_next) {
    if (entry->prereqs == nullptr) bare_entry = true;
    mark_entry_prereqs(entry, mark);
  }
  return bare_entry;
}

struct prereq_target {
  const char* name;
  void (*mark)(file_node*);
};

constexpr prereq_target prereq_targets[] = {
    {".PRECIOUS", set_precious},
    {".LOW_RESOLUTION_TIME", set_low_res_time},
    {".PHONY", set_phony},
    {".INTERMEDIATE", set_intermediate},
};

void apply_prereq_targets() {
  for (const prereq_target& target : prereq_targets) {
    file_node* head = file_find(target.name);
    if (head != nullptr) mark_prereqs(head, target.mark);
  }
  file_node* secondary = file_find(".SECONDARY");
  if (secondary != nullptr && mark_prereqs(secondary, set_secondary)) {
    all_files_secondary = true;
    core::ht_visit(&file_table, intermediate_item);
  }
}

// The special targets below act only when a rule named them as a target.
file_node* declared_special_target(const char* name) {
  file_node* file = file_find(name);
  return file != nullptr && file->declared_target ? file : nullptr;
}

void apply_switch_targets() {
  if (declared_special_target(".EXPORT_ALL_VARIABLES") != nullptr) vars::export_all = true;
  if (file_node* ignore = declared_special_target(".IGNORE")) {
    if (ignore->prereqs == nullptr) {
      run::settings.ignore_errors = true;
    } else {
      mark_entry_prereqs(ignore, set_ignore);
    }
  }
  if (file_node* silent = declared_special_target(".SILENT")) {
    if (silent->prereqs == nullptr) {
      run::settings.silent = true;
    } else {
      mark_entry_prereqs(silent, set_silent);
    }
  }
  if (declared_special_target(".NOTPARALLEL") != nullptr) not_parallel = true;
}

}  // namespace

void finalize_graph() {
  graph_finalized = true;
  if (graph::expand_prereqs_twice) {
    expand_all_prereqs();
  } else {
    core::ht_visit(&file_table, clear_in_progress);
  }
  apply_prereq_targets();
  apply_switch_targets();
}

void reset_finalize_graph_for_tests() { not_parallel = false; }

}  // namespace graph
