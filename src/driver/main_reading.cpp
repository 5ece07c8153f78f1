// Steps of the main sequence around the reading of makefiles: the built-ins
// before it, the rule completion after it, and the -o and -W files.
#include "core/string_cache.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "graph/file_table.h"
#include "graph/finalize_graph.h"
#include "graph/pattern_rules.h"
#include "read/builtins.h"
#include "graph/search_paths.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace driver {

// The -r and -R switches must be decoded by now; -R has already set no_builtin_rules as well, so
// it skips both optional parts here.
void define_builtins() {
  reader::define_builtin_suffixes();
  if (!run::settings.no_builtin_rules) reader::install_builtin_suffix_rules();
  vars::define_startup_vars();
  build_makeflags(false, false)->export_setting = vars::export_yes;
  if (!run::settings.no_builtin_variables) reader::define_builtin_vars();
}

// The variable starts out empty, which choose_default_goal takes as no goal. The record is kept so
// that the value can be read after the makefiles are in.
void enter_default_goal() {
  graph::default_rule_file = graph::file_add(core::intern_string(".DEFAULT"));
  default_goal_var = vars::define_var(".DEFAULT_GOAL", 13, "", vars::origin_file, false, nullptr, nullptr);
}

// The limits are counted only after the converted suffix rules and the built-in pattern rules are
// both in place, so that they take in both.
void complete_rules() {
  graph::finalize_graph();
  graph::convert_suffix_rules();
  if (!run::settings.no_builtin_rules) reader::install_builtin_pattern_rules();
  graph::count_rule_limits();
  graph::build_search_paths();
}

// Each file is entered as already updated, successfully and with a very old time, so it is neither
// remade nor newer than what depends on it. A re-executed run gets its standard-input copy through
// here, as a -o argument.
void mark_old_files() {
  for (unsigned i = 0; i < run::settings.old_files.count; ++i) {
    graph::file_node* file = graph::file_add(run::settings.old_files.items[i]);
    file->was_updated = true;
    file->known_mtime = graph::ts_very_old;
    file->mtime_before_remake = graph::ts_very_old;
    file->remake_status = graph::status_success;
    file->command_state = graph::state_finished;
  }
}

// Only the times are set, so the file may still be remade. After a restart the caller runs this
// later, once the makefiles are updated; otherwise a makefile given with -W would look new in
// every restarted run.
void mark_new_files() {
  for (unsigned i = 0; i < run::settings.new_files.count; ++i) {
    graph::file_node* file = graph::file_add(run::settings.new_files.items[i]);
    file->known_mtime = graph::ts_max;
    file->mtime_before_remake = graph::ts_max;
  }
}

}  // namespace driver
