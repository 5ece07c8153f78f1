// The variables every run starts with, defined after the command line has
// been decoded so that a stronger definition from there stays.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "platform/default_shell.h"
#include "run/run_state.h"
#include "vars/variables.h"

namespace vars {

namespace {

// $(@D), $(@F) and their kin for the automatic variables @ % * < ? ^ +.
void define_dir_and_file_parts(var_set* set) {
  static const char automatic_names[] = "@%*<?^+";
  for (const char* c = automatic_names; *c; ++c) {
    char dir_name[] = {*c, 'D', '\0'};
    char file_name[] = {*c, 'F', '\0'};
    char dir_value[] = "$(patsubst %/,%,$(patsubst %\\,%,$(dir $@)))";
    char file_value[] = "$(notdir $@)";
    *std::strchr(dir_value, '@') = *c;
    *std::strchr(file_value, '@') = *c;
    define_var(dir_name, 2, dir_value, origin_automatic, true, set, nullptr);
    define_var(file_name, 2, file_value, origin_automatic, true, set, nullptr);
  }
}

// SHELL is the default shell unless the command line set one: a value from
// the environment is never used for the makefile's SHELL.
void define_shell_var(var_set* set) {
  const char* shell = platform::default_shell_name();
  var_record* var = define_var("SHELL", 5, shell, origin_default, false, set, nullptr);
  if (var->value[0] != '\0' && var->origin != origin_environment && var->origin != origin_env_override) return;
  std::free(var->value);
  replace_value(var, core::strdup_or_die(shell));
  var->origin = origin_file;
}

}  // namespace

void define_startup_vars() {
  var_set* set = current_scope->set;
  char level[3 * sizeof(unsigned) + 1];
  std::snprintf(level, sizeof level, "%u", run::nesting_level);
  define_var("MAKELEVEL", 9, level, origin_environment, false, set, nullptr);
  define_var("MAKE_VERSION", 12, QORMAKE_VERSION, origin_default, false, set, nullptr);
  define_var("MAKE_HOST", 9, QORMAKE_HOST, origin_default, false, set, nullptr);
  define_shell_var(set);
  define_var("MAKEFILES", 9, "", origin_default, false, set, nullptr)->export_setting = export_if_set;
  define_dir_and_file_parts(set);
}

}  // namespace vars
