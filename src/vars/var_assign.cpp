// The assignment operators: what =, :=, +=, ?= and != each make of a text,
// where the result goes, and the special handling of SHELL.
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "exec/shell_choice.h"
#include "run/messages.h"
#include "vars/expand.h"
#include "vars/functions_internal.h"
#include "vars/variables.h"

namespace vars {

namespace {

// Owned "old new" (one space between, even after an empty old value).
char* join_values(const char* old_value, const char* text) {
  size_t old_length = std::strlen(old_value);
  size_t text_length = std::strlen(text);
  char* joined = static_cast<char*>(core::alloc_or_die(old_length + text_length + 2));
  std::memcpy(joined, old_value, old_length);
  joined[old_length] = ' ';
  std::memcpy(joined + old_length + 1, text, text_length + 1);
  return joined;
}

// The variable += extends: only the innermost set for a target-specific
// append, the whole chain otherwise.
var_record* append_base(const char* name, size_t length, bool target_scope) {
  return target_scope ? lookup_var_in_set(name, length, current_scope->set) : lookup_var(name, length);
}

// Whether `old`, the variable a += extends, is the record define_var would
// replace, so that its value may simply grow: it lies in the set the
// assignment goes to (not in an outer scope), and it is not SHELL, whose
// assignments are checked first.
bool grows_in_place(var_record* old, const char* name, size_t length, bool target_scope) {
  if (length == 5 && std::memcmp(name, "SHELL", 5) == 0) return false;
  var_set* set = target_scope ? current_scope->set : &global_set;
  return lookup_var_in_set(name, length, set) == old;
}

// A makefile or command-line SHELL is first located (along PATH for a bare
// name); a value that names no shell leaves the SHELL in force unchanged.
// Null when the assignment is to go ahead as an ordinary one.
var_record* assign_shell(const run::source_loc* loc, const char* text, var_origin origin, bool recursive,
                         var_set* set) {
  if (exec::find_and_set_shell(text)) {
    exec::shell_not_found = false;
    return define_var("SHELL", 5, exec::default_shell.c_str(), origin, recursive, set, loc);
  }
  char* expanded = expand_alloc(text, nullptr);
  bool found = exec::find_and_set_shell(expanded);
  std::free(expanded);
  if (found) {
    exec::shell_not_found = false;
    return define_var("SHELL", 5, text, origin, recursive, set, loc);
  }
  return lookup_var("SHELL", 5);
}

}  // namespace

var_record* assign_var(const run::source_loc* loc, const char* name, const char* value, var_origin origin,
                       var_flavor flavor, bool target_scope) {
  size_t length = std::strlen(name);
  char* owned = nullptr;
  const char* text = value;
  bool recursive = true;
  bool append = false;
  switch (flavor) {
    case flavor_simple:
      owned = expand_alloc(value, nullptr);
      text = owned;
      recursive = false;
      break;
    case flavor_recursive:
      break;
    case flavor_append: {
      var_record* old = append_base(name, length, target_scope);
      if (target_scope) append = !old || old->append;
      if (!old) break;
      char* expanded = nullptr;
      const char* addition = value;
      if (!old->recursive) {
        // The expansion may redefine or remove the variable (through eval), so
        // it is looked up again before its value is read.
        addition = expanded = expand_alloc(value, nullptr);
        old = append_base(name, length, target_scope);
        recursive = false;
      }
      if (old && grows_in_place(old, name, length, target_scope)) {
        var_record* var = extend_var(old, addition, origin, recursive, loc);
        std::free(expanded);
        var->append = append;
        if (var->has_side_effect) apply_recipe_prefix(var);
        return var;
      }
      owned = old ? join_values(old->value, addition) : core::strdup_or_die(addition);
      std::free(expanded);
      text = owned;
      break;
    }
    case flavor_conditional: {
      var_record* old = lookup_var(name, length);
      if (old) {
        if (old->has_side_effect) apply_recipe_prefix(old);
        return old;
      }
      break;
    }
    case flavor_shell: {
      char* command = expand_alloc(value, nullptr);
      owned = run_shell_command(command, false);
      std::free(command);
      text = owned;
      break;
    }
    default:
      std::abort();
  }
  var_set* set = target_scope ? current_scope->set : &global_set;
  var_record* var = nullptr;
  if ((origin == origin_file || origin == origin_command_line || origin == origin_override) && length == 5 &&
      std::memcmp(name, "SHELL", 5) == 0) {
    var = assign_shell(loc, text, origin, recursive, set);
  }
  if (var == nullptr) var = define_var(name, length, text, origin, recursive, set, loc);
  std::free(owned);
  var->append = append;
  if (var->has_side_effect) apply_recipe_prefix(var);
  return var;
}

}  // namespace vars
