// Scope chains: lookup along a chain with private variables, the scopes that
// functions push, per-file scopes and the merging of two files' scopes.
#include <cstdlib>
#include <new>

#include "core/alloc.h"
#include "graph/file_table.h"
#include "vars/var_internal.h"
#include "vars/variables.h"

namespace vars {

namespace {

// The first link after the run of empty sets starting at `link` (null at the
// chain's end), remembered on every link of the run so that the chains of
// the run's other files reuse it.
chain_link* skip_empty_run(chain_link* link) {
  if (link->skip_at == scope_changes) return link->skip_to;
  chain_link* end = link;
  chain_link* last_inherited = nullptr;  // the run's last link with an inherited edge
  while (end && end->set->table.item_count == 0 && end != &global_link) {
    if (end->next_is_inherited) last_inherited = end;
    end = end->next;
  }
  bool inherited = last_inherited != nullptr;
  for (chain_link* each = link; each != end; each = each->next) {
    each->set->passed_over = true;
    each->skip_to = end;
    each->skip_at = scope_changes;
    each->skip_inherited = inherited;
    if (each == last_inherited) inherited = false;
  }
  return end;
}

chain_link* new_link(chain_link* next, unsigned set_size) {
  return new (core::alloc_or_die(sizeof(chain_link))) chain_link{next, new_var_set(set_size), false};
}

void release_link_set(chain_link* link) {
  release_var_set(link->set);
  std::free(link->set);
}

// Moves every record of `from` whose name `to` lacks into `to`.  The records
// `to` already has win; the losers stay behind in the merged-away file's set,
// which is never used again.
void merge_sets(var_set* to, var_set* from) {
  struct sets {
    core::hash_table* to;
    core::hash_table* from;
  } both{&to->table, &from->table};
  core::ht_visit_with(
      &from->table,
      [](void* item, void* arg) {
        sets* tables = static_cast<sets*>(arg);
        void** slot = core::ht_probe(tables->to, item);
        if (!core::ht_slot_empty(slot)) return;
        core::ht_take(tables->from, item);
        core::ht_put_at(tables->to, item, slot);
      },
      &both);
}

}  // namespace

var_record* lookup_var(const char* name, size_t length) {
  var_record key = lookup_key(name, length);
  // Every set uses the same name hashes, so the name is hashed once for the chain.
  core::ht_key_hashes hashes;
  hashes.primary = var_name_hash_primary(&key);
  bool inherited = false;  // an inherited scope was entered: private ones are hidden
  for (chain_link* link = current_scope; link; link = link->next) {
    // Long chains of file scopes are mostly empty sets: no probe for those,
    // and a run of them is passed in one step.
    if (link->set->table.item_count == 0 && link != current_scope) {
      chain_link* run_end = skip_empty_run(link);
      inherited = inherited || link->skip_inherited;
      if (!run_end) break;
      link = run_end;
    }
    void** slot = core::ht_probe_hashed(&link->set->table, &key, &hashes);
    var_record* var = core::ht_slot_empty(slot) ? nullptr : static_cast<var_record*>(*slot);
    if (var && !(var->is_private && inherited)) {
      if (var->has_side_effect) refresh_variable_list(var);
      return var;
    }
    inherited = inherited || link->next_is_inherited;
  }
  return nullptr;
}

chain_link* push_scope() {
  chain_link* link = new_link(current_scope, pushed_set_size);
  if (current_scope != &global_link) {
    current_scope = link;
    return link;
  }
  // Every file chain ends at the global_link object, so it stays first and
  // the new set goes into it; the old global scope moves to the new link.
  var_set* fresh = link->set;
  link->set = global_link.set;
  link->next = global_link.next;
  link->next_is_inherited = global_link.next_is_inherited;
  global_link.set = fresh;
  global_link.next = link;
  global_link.next_is_inherited = false;
  return &global_link;
}

void pop_scope() {
  if (current_scope != &global_link) {
    chain_link* link = current_scope;
    current_scope = link->next;
    release_link_set(link);
    std::free(link);
    return;
  }
  chain_link* folded = global_link.next;
  if (!folded) std::abort();  // a pop without a push
  release_link_set(&global_link);
  global_link.set = folded->set;
  global_link.next = folded->next;
  global_link.next_is_inherited = folded->next_is_inherited;
  std::free(folded);
}

uint64_t scope_changes = 1;

void init_file_scope(graph::file_node* file, bool reading) {
  // While reading, the chain is set up for an assignment into the file's set:
  // chains that passed over that set while it was empty are linked again.
  if (reading) note_scope_change();
  if (file->vars && file->scope_linked_at == scope_changes && file->pattern_vars_searched &&
      (!file->pattern_vars || file->vars->next == file->pattern_vars)) {
    return;
  }
  if (!file->vars) file->vars = new_link(nullptr, file_set_size);
  graph::file_node* head = file->double_colon_head;
  if (head && head != file) {
    // A later double-colon entry shares its head's scope, private ones included.
    init_file_scope(head, reading);
    file->vars->next = head->vars;
    file->vars->next_is_inherited = false;
    return;
  }
  if (file->needed_by) {
    init_file_scope(file->needed_by, reading);
    file->vars->next = file->needed_by->vars;
  } else {
    file->vars->next = &global_link;
  }
  file->vars->next_is_inherited = true;
  if (!reading && !file->pattern_vars_searched) apply_pattern_assignments(file);
  if (file->pattern_vars) {
    file->pattern_vars->next = file->vars->next;
    file->pattern_vars->next_is_inherited = file->vars->next_is_inherited;
    file->vars->next = file->pattern_vars;
    file->vars->next_is_inherited = false;
  }
  file->scope_linked_at = scope_changes;
}

void merge_scope_chains(chain_link** a, chain_link* b) {
  note_scope_change();
  chain_link* to = *a;
  chain_link* from = b;
  chain_link* last = nullptr;
  while (to && to != &global_link && from && from != &global_link) {
    merge_sets(to->set, from->set);
    last = to;
    to = to->next;
    from = from->next;
  }
  if (!from || from == &global_link) return;
  if (to && to != &global_link) return;
  if (last) {
    last->next = from;
  } else {
    *a = from;
  }
}

}  // namespace vars
