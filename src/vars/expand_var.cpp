// Variable values during expansion: plain and recursive values, the joining
// of target-specific += values with inherited ones, and per-file expansion.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graph/recipe.h"
#include "graph/file_table.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/expand_frame_internal.h"
#include "vars/variables.h"

namespace vars {

namespace {

// The location of the file's recipe when it was read from a makefile.
const run::source_loc* recipe_location(const graph::file_node* file) {
  if (!file->recipe || !file->recipe->location.file) return nullptr;
  return &file->recipe->location;
}

// Appends, at `output`, the name's values along the chain from the current
// scope: each += record is preceded by what it inherits, joined by a space.
char* append_joined_value(char* output, const char* name, size_t length) {
  // Gathered innermost first, then written outermost first.  A loop, not a
  // recursion: a scope chain can be as long as a prerequisite chain.
  std::vector<var_record*> parts;
  bool local = true;
  for (chain_link* link = current_scope; link; link = link->next) {
    var_record* var = lookup_var_in_set(name, length, link->set);
    if (var && (local || !var->is_private)) {
      parts.push_back(var);
      if (!var->append) break;
    }
    local = local && !link->next_is_inherited;
  }
  size_t start = static_cast<size_t>(output - output_buffer);
  for (size_t i = parts.size(); i-- > 0;) {
    var_record* var = parts[i];
    if (static_cast<size_t>(output - output_buffer) != start) output = buffer_append(output, " ", 1);
    if (var->recursive) {
      char* expanded = expand_into(output, var->value, -1);
      output = expanded + std::strlen(expanded);
    } else {
      output = buffer_append(output, var->value, std::strlen(var->value));
    }
  }
  return output;
}

}  // namespace

void warn_undefined(const char* name, size_t length) {
  if (!run::settings.warn_undefined) return;
  run::msg_error(reading_location, "warning: undefined variable '%.*s'", static_cast<int>(length), name);
}

char* append_recursive_value(char* output, var_record* var, graph::file_node* file) {
  const run::source_loc* const* saved_expansion = expansion_location;
  const run::source_loc* definition = &var->defined_at;
  if (var->defined_at.file) expansion_location = &definition;
  // A recursive variable met outside any makefile line reports at its definition.
  reading_location_guard reading(reading_location != nullptr ? reading_location : &var->defined_at);

  if (var->in_expansion) {
    if (var->reentry_allowance == 0) {
      run::msg_fatal(current_expansion_location(), "Recursive variable '%.*s' references itself (eventually)",
                     static_cast<int>(var->name_length), var->name);
    }
    --var->reentry_allowance;
  }
  current_scope_guard scope(file != nullptr ? file->vars : current_scope);

  // Expanded in place: the value goes straight into the caller's output.
  var->in_expansion = true;
  if (var->append) {
    output = append_joined_value(output, var->name, var->name_length);
  } else {
    char* expanded = expand_into(output, var->value, -1);
    output = expanded + std::strlen(expanded);
  }
  var->in_expansion = false;

  expansion_location = saved_expansion;
  return output;
}

char* append_var_value(char* position, const char* name, size_t length) {
  var_record* var = lookup_var(name, length);
  if (!var) {
    warn_undefined(name, length);
    return position;
  }
  if (var->value[0] == '\0' && !var->append) return position;
  if (var->recursive) return append_recursive_value(position, var, nullptr);
  return buffer_append(position, var->value, std::strlen(var->value));
}

char* expand_append_var(var_record* var) {
  char* saved;
  size_t saved_size;
  save_output_buffer(&saved, &saved_size);
  char* end = append_joined_value(output_buffer, var->name, var->name_length);
  *buffer_append(end, "", 0) = '\0';
  return take_buffer_and_restore(saved, saved_size);
}

char* expand_for_file(const char* text, graph::file_node* file) {
  if (!file) return expand_text(text);
  current_scope_guard scope(file->vars);
  reading_location_guard reading(recipe_location(file));
  return expand_text(text);
}

}  // namespace vars
