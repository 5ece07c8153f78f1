// Variable records and sets: the global scope, definition under the origin
// precedence rule, removal, and lookup within one set.
#include "vars/variables.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/alloc.h"
#include "core/char_class.h"
#include "platform/heap_block.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/var_internal.h"

namespace vars {

var_set global_set;
chain_link global_link;
chain_link* current_scope = &global_link;
bool export_all = false;
var_record env_shell_record;
char recipe_prefix = '\t';
uint32_t variable_list_count = UINT32_MAX;

namespace {

run::source_loc location_of(const run::source_loc* loc) { return loc ? *loc : run::source_loc{}; }

}  // namespace

uint32_t var_name_hash_primary(const void* record) {
  const var_record* var = static_cast<const var_record*>(record);
  return core::string_hash_primary_n(var->name, var->name_length);
}

uint32_t var_name_hash_step(const void* record) {
  const var_record* var = static_cast<const var_record*>(record);
  return core::string_hash_step_n(var->name, var->name_length);
}

int var_name_compare(const void* key, const void* record) {
  const var_record* a = static_cast<const var_record*>(key);
  const var_record* b = static_cast<const var_record*>(record);
  if (a->name_length != b->name_length) return a->name_length < b->name_length ? -1 : 1;
  return std::memcmp(a->name, b->name, a->name_length);
}

void init_var_set(var_set* set, unsigned size) {
  core::ht_setup(&set->table, size, var_name_hash_primary, var_name_hash_step, var_name_compare);
}

var_set* new_var_set(unsigned size) {
  var_set* set = new (core::alloc_or_die(sizeof(var_set))) var_set{};
  init_var_set(set, size);
  return set;
}

void free_var_record(var_record* record) {
  std::free(record->name);
  std::free(record->value);
  std::free(record);
}

void release_var_set(var_set* set) {
  core::ht_visit(&set->table, [](void* item) { free_var_record(static_cast<var_record*>(item)); });
  core::ht_release(&set->table, false);
}

void init_variables() {
  init_var_set(&global_set, global_set_size);
  global_link = chain_link{nullptr, &global_set, false};
  current_scope = &global_link;
}

void reset_variables_for_tests() {
  // Scopes that functions pushed at the global level and a fatal error left
  // in place are folded behind global_link: released with the global set.
  // Scopes left pushed over a file's scope are dropped unreleased.
  for (chain_link* link = &global_link; link != nullptr;) {
    chain_link* next = link->next;
    if (link->set != nullptr && link->set != &global_set) {
      release_var_set(link->set);
      std::free(link->set);
    }
    if (link != &global_link) std::free(link);
    link = next;
  }
  if (global_set.table.slots) release_var_set(&global_set);
  init_variables();
  reset_pattern_assignments();
  export_all = false;
  std::free(env_shell_record.name);
  std::free(env_shell_record.value);
  env_shell_record = var_record{};
  recipe_prefix = '\t';
  variable_list_count = UINT32_MAX;
}

var_origin effective_origin(var_origin origin) {
  return run::settings.env_overrides && origin == origin_environment ? origin_env_override : origin;
}

bool is_env_name(const char* name, size_t length) {
  if (length == 0 || !(core::is_alpha(name[0]) || name[0] == '_')) return false;
  for (size_t i = 1; i < length; ++i) {
    if (!(core::is_alnum(name[i]) || name[i] == '_')) return false;
  }
  return true;
}

namespace {

// Whether an assignment of (effective) `origin` may change `var`.
bool may_replace(var_record* var, var_origin origin) {
  // Environment variables are imported before -e is decoded, so the stored
  // origin is brought up to date here, where it is compared.
  var->origin = effective_origin(var->origin);
  return origin >= var->origin;
}

// What an assignment records besides the value.
void take_assignment(var_record* var, var_origin origin, bool recursive, const run::source_loc* loc) {
  var->defined_at = location_of(loc);
  var->origin = origin;
  var->recursive = recursive;
}

}  // namespace

var_record* define_var(const char* name, size_t length, const char* value, var_origin origin, bool recursive,
                       var_set* set, const run::source_loc* loc) {
  if (!set) set = &global_set;
  origin = effective_origin(origin);
  var_record key = lookup_key(name, length);
  void** slot = core::ht_probe(&set->table, &key);
  if (!core::ht_slot_empty(slot)) {
    var_record* var = static_cast<var_record*>(*slot);
    if (!may_replace(var, origin)) return var;
    char* copy = core::strdup_or_die(value);
    pin_scanned_texts();
    std::free(var->value);
    replace_value(var, copy);
    take_assignment(var, origin, recursive, loc);
    return var;
  }
  // Automatic variables fill the set of a file whose recipe starts, once
  // everything that inherits from it is done: they never reach a lookup that
  // passed over the set.
  if (set->passed_over && set->table.item_count == 0 && origin != origin_automatic) note_scope_change();
  var_record* var = new (core::alloc_or_die(sizeof(var_record))) var_record{};
  var->name = core::strndup_or_die(name, length);
  var->value = core::strdup_or_die(value);
  var->defined_at = location_of(loc);
  var->name_length = length;
  var->recursive = recursive;
  var->env_name_ok = is_env_name(name, length);
  var->origin = origin;
  core::ht_put_at(&set->table, var, slot);
  return var;
}

var_record* extend_var(var_record* var, const char* text, var_origin origin, bool recursive,
                       const run::source_loc* loc) {
  origin = effective_origin(origin);
  if (!may_replace(var, origin)) return var;
  // A list built by += in a loop (or MAKEFILE_LIST, one name per makefile)
  // would otherwise be copied whole on every append.  The block grows by half
  // again when full, so the copies add up to a few times the final length.
  size_t old_length = value_length(var);
  size_t text_length = std::strlen(text);
  size_t needed = old_length + text_length + 2;
  pin_scanned_texts();
  if (platform::heap_block_size(var->value) < needed) {
    var->value = static_cast<char*>(core::realloc_or_die(var->value, needed + needed / 2));
  }
  var->value[old_length] = ' ';
  std::memcpy(var->value + old_length + 1, text, text_length + 1);
  var->measured_block = var->value;
  var->measured_length = old_length + 1 + text_length;
  take_assignment(var, origin, recursive, loc);
  return var;
}

size_t value_length(const var_record* var) {
  return var->measured_block == var->value ? var->measured_length : std::strlen(var->value);
}

void undefine_var(const char* name, size_t length, var_origin origin, var_set* set) {
  if (!set) set = &global_set;
  var_record key = lookup_key(name, length);
  void** slot = core::ht_probe(&set->table, &key);
  if (core::ht_slot_empty(slot)) return;
  var_record* var = static_cast<var_record*>(*slot);
  if (effective_origin(origin) < effective_origin(var->origin)) return;
  core::ht_take_at(&set->table, slot);
  // A variable undefined from inside its own expansion (through eval) is
  // still referenced by that expansion, which clears its flag on the way out.
  if (var->in_expansion) return;
  pin_scanned_texts();
  free_var_record(var);
}

var_record* lookup_var_in_set(const char* name, size_t length, var_set* set) {
  var_record key = lookup_key(name, length);
  return static_cast<var_record*>(core::ht_lookup(&set->table, &key));
}

}  // namespace vars
