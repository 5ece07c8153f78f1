// The environment handed to child processes, and the program's own PATH.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "graph/file_table.h"
#include "platform/process_path.h"
#include "run/run_state.h"
#include "vars/expand.h"
#include "vars/var_internal.h"
#include "vars/variables.h"

namespace vars {

namespace {

// Builds the name=value array for a child process and keeps this process's own PATH in step with
// the PATH variable. build_child_env walks the scopes from the innermost outwards, gathers
// exported records in a scratch table keyed by name, then turns each into an allocated string and
// adds MAKELEVEL itself. The array and its strings belong to the caller, who releases them with
// free_child_env.
bool is_env_origin(var_origin origin) { return origin == origin_environment || origin == origin_env_override; }

// Whether `var` goes to children; may settle a target variable's export state.
bool exported(var_record* var) {
  // A target variable without its own setting takes over that of the global variable of the same
  // name. The answer is stored in the record, so later calls skip the lookup once it is no longer
  // export_default.
  if (var->target_scoped && var->export_setting == export_default) {
    if (const var_record* global = lookup_var_in_set(var->name, var->name_length, &global_set)) {
      var->export_setting = global->export_setting;
    }
  }
  switch (var->export_setting) {
    case export_default:
      // These are held back even when export_all is set; an explicit export_yes gets past this
      // test.
      if (var->origin == origin_default || var->origin == origin_automatic || !var->env_name_ok) return false;
      return export_all || is_env_origin(var->origin) || var->origin == origin_command_line;
    case export_yes:
      return true;
    case export_no:
      return false;
    case export_if_set:
      return var->origin != origin_default;
  }
  return false;
}

// Collects the exported records of one set; the innermost scope wins.
void collect_exported(void* item, void* arg) {
  var_record* var = static_cast<var_record*>(item);
  core::hash_table* scratch = static_cast<core::hash_table*>(arg);
  if (!exported(var)) {
    // SHELL reaches children only as the environment gave it at start.
    if (var->export_setting != export_no || std::strcmp(var->name, "SHELL") != 0) return;
    if (!env_shell_record.value) return;
    var = &env_shell_record;
  }
  void** slot = core::ht_probe(scratch, var);
  // Scopes arrive innermost first, so a filled slot is left alone. An inner record that is not
  // exported fills no slot, and an outer one of the same name can still be collected.
  if (core::ht_slot_empty(slot)) core::ht_put_at(scratch, var, slot);
}

bool is_path_name(const char* name) { return std::strcmp(name, "PATH") == 0 || std::strcmp(name, "Path") == 0; }

// "name=value" for one collected record, owned by the caller.
char* env_entry(var_record* var, graph::file_node* file) {
  char* expanded = nullptr;
  char* value = var->value;
  // Values that came from the environment are passed on unexpanded, even when marked recursive.
  if (var->recursive && !is_env_origin(var->origin)) value = expanded = expand_recursive_var(var, file);
  if (is_path_name(var->name)) platform::path_list_to_windows(value, ';');
  // Measured after the path conversion, which works on the value in place and may change its
  // length.
  size_t value_length = std::strlen(value);
  // The 2 extra bytes are for '=' and the terminator: CC with value gcc takes 2 + 3 + 2 = 7.
  char* entry = static_cast<char*>(core::alloc_or_die(var->name_length + value_length + 2));
  std::memcpy(entry, var->name, var->name_length);
  entry[var->name_length] = '=';
  std::memcpy(entry + var->name_length + 1, value, value_length + 1);
  std::free(expanded);
  return entry;
}

}  // namespace

char** build_child_env(graph::file_node* file) {
  core::hash_table scratch;
  core::ht_setup(&scratch, child_env_set_size, var_name_hash_primary, var_name_hash_step, var_name_compare);
  for (chain_link* link = file ? file->vars : current_scope; link; link = link->next) {
    core::ht_visit_with(&link->set->table, collect_exported, &scratch);
  }
  var_record makelevel_key = lookup_key("MAKELEVEL", 9);
  // Removed so that the entry written below is the only MAKELEVEL in the array.
  core::ht_take(&scratch, &makelevel_key);

  void** collected = core::ht_to_vector(&scratch, nullptr, nullptr);
  // Room for MAKELEVEL and the closing null: 3 collected records need 5 pointers.
  char** env = static_cast<char**>(core::alloc_or_die(sizeof(char*) * (scratch.item_count + size_t{2})));
  size_t count = 0;
  for (void** item = collected; *item; ++item) env[count++] = env_entry(static_cast<var_record*>(*item), file);
  std::free(collected);
  core::ht_release(&scratch, false);

  // The first call only measures. At nesting level 0 the text is MAKELEVEL=1, 11 characters, so 12
  // bytes are allocated.
  int length = std::snprintf(nullptr, 0, "%s=%u", "MAKELEVEL", run::nesting_level + 1);
  env[count] = static_cast<char*>(core::alloc_or_die(static_cast<size_t>(length) + 1));
  std::snprintf(env[count], static_cast<size_t>(length) + 1, "%s=%u", "MAKELEVEL", run::nesting_level + 1);
  env[count + 1] = nullptr;
  return env;
}

void free_child_env(char** env) {
  for (char** entry = env; *entry; ++entry) std::free(*entry);
  std::free(env);
}

void sync_process_path() {
  char* path = expand_alloc("$(PATH)", nullptr);
  platform::path_list_to_windows(path, ';');
  // Children are not the only users of PATH; this sets it for the running process, from the
  // expanded and converted value.
  platform::set_process_path(path);
  std::free(path);
}

}  // namespace vars
