// Target- and pattern-specific assignments ("foo.o: CFLAGS += -g",
// "%.o: CFLAGS += -g").  A command-line or -e environment value still beats
// a target's own value unless the assignment says override.
#include "read/target_vars_internal.h"

#include <cstdlib>

#include "core/alloc.h"
#include "graph/file_table.h"
#include "read/assignment_line_internal.h"
#include "core/percent.h"
#include "run/messages.h"
#include "vars/expand.h"

namespace reader {

namespace {

[[noreturn]] void malformed(const run::source_loc* loc) {
  run::msg_fatal(loc, "Malformed target-specific variable definition");
}

// Stores the template of a pattern-specific assignment; values of := are
// expanded once now, the others when a file picks them up.
vars::var_record* assign_pattern_var(const char* pattern, const char* percent, const char* text,
                                     vars::var_origin origin, const run::source_loc* loc) {
  vars::pattern_assignment* entry = vars::add_pattern_assignment(pattern, percent);
  // The entry only ever holds texts it owns, even while a fatal error in the
  // name's or the value's expansion ends the run (a harness that keeps the
  // process releases the entry afterwards): the scan fills a local record,
  // whose value still points into `text`, which the caller owns.
  vars::var_record scanned;
  if (loc) scanned.defined_at = *loc;
  if (!vars::read_assignment(&scanned, text)) malformed(loc);
  const char* value = scanned.value;
  scanned.value = nullptr;
  vars::var_record* templ = &entry->template_var;
  *templ = scanned;
  templ->origin = origin;
  templ->value = templ->flavor == vars::flavor_simple ? vars::expand_alloc(value, nullptr)
                                                      : core::strdup_or_die(value);
  return templ;
}

// The record the assignment made in the file's own set, or null when it
// changed nothing there.
vars::var_record* assign_file_var(const char* name, const char* text, vars::var_origin origin,
                                  const run::source_loc* loc) {
  graph::file_node* file = graph::file_find(name);
  if (file && file->double_colon_head) file = file->double_colon_head;
  if (!file) file = graph::file_add(name);
  vars::init_file_scope(file, true);
  vars::var_record* var;
  {
    vars::current_scope_guard scope(file->vars);
    var = vars::try_assignment(loc, text, origin, true);
  }
  if (!var) malformed(loc);
  // A ?= of a name set elsewhere gives back that other record: it is not the
  // target's, so it keeps its own flags.
  if (vars::lookup_var_in_set(var->name, var->name_length, file->vars->set) != var) return nullptr;
  return var;
}

// A command-line (or -e environment) value of the name outranks the target's.
void yield_to_command_line(vars::var_record* var) {
  vars::var_record* outer = vars::lookup_var(var->name, var->name_length);
  if (!outer || outer == var) return;
  if (outer->origin != vars::origin_env_override && outer->origin != vars::origin_command_line) return;
  char* value = core::strdup_or_die(outer->value);
  std::free(var->value);
  vars::replace_value(var, value);
  var->origin = outer->origin;
  var->recursive = outer->recursive;
  var->append = false;
}

}  // namespace

void assign_target_vars(const graph::prereq* targets, const char* text, vars::var_origin origin,
                        unsigned modifiers, const run::source_loc* loc) {
  for (const graph::prereq* target = targets; target; target = target->next) {
    const char* name = target->name;
    const char* percent = core::percent_position_interned(&name);
    vars::var_record* var = percent ? assign_pattern_var(name, percent, text, origin, loc)
                                    : assign_file_var(name, text, origin, loc);
    if (!var) continue;
    var->target_scoped = true;
    var->is_private = (modifiers & mod_private) != 0;
    var->export_setting = (modifiers & mod_export) != 0 ? vars::export_yes : vars::export_default;
    if (origin != vars::origin_override) yield_to_command_line(var);
  }
}

}  // namespace reader
