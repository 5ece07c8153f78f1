// Lists built from arguments, and putting every switch setting back to its
// initial value.

#include <cstdlib>

#include "core/alloc.h"
#include "core/free_list.h"
#include "graph/file_table.h"
#include "driver/options.h"
#include "run/settings.h"

namespace driver {

std::vector<makefile_arg_origin> makefile_arg_origins;

void text_list_append(run::text_list* list, const char* text) {
  // Grown by 5 whenever only the slot of the terminating null is left.
  if (list->items == nullptr) {
    list->capacity = 5;
    list->items = static_cast<const char**>(core::alloc_or_die(list->capacity * sizeof(const char*)));
  } else if (list->count == list->capacity - 1) {
    list->capacity += 5;
    list->items = static_cast<const char**>(
        core::realloc_or_die(list->items, list->capacity * sizeof(const char*)));
  }
  list->items[list->count++] = text;
  list->items[list->count] = nullptr;
}

void reset_options_for_tests() {
  for (int* flag : {&run::opt_always_make, &run::opt_debug_all, &run::opt_suspend, &run::opt_env_overrides, &run::opt_help,
                    &run::opt_ignore_errors, &run::opt_keep_going, &run::opt_check_symlinks, &run::opt_just_print,
                    &run::opt_print_data_base, &run::opt_question, &run::opt_no_builtin_rules,
                    &run::opt_no_builtin_variables, &run::opt_silent, &run::opt_touch, &run::opt_version,
                    &run::opt_print_directory, &run::opt_trace, &run::opt_no_print_directory, &run::opt_warn_undefined}) {
    *flag = 0;
  }
  // String lists own copies of their texts; file lists hold interned names.
  for (run::text_list* list : {&run::opt_debug_words, &run::opt_eval_texts}) {
    for (unsigned i = 0; i < list->count; ++i) std::free(const_cast<char*>(list->items[i]));
  }
  for (run::text_list* list : {&run::opt_directories, &run::opt_makefiles, &run::opt_include_dirs, &run::opt_old_files,
                          &run::opt_new_files, &run::opt_debug_words, &run::opt_eval_texts}) {
    std::free(list->items);
    *list = run::text_list{};
  }
  run::job_slot_limit = 1;
  run::job_slots_on_command_line = false;
  run::opt_max_load = -1.0;
  for (char** text : {&run::opt_sync_text, &run::opt_jobserver_name, &run::opt_jobserver_auth, &run::opt_sync_mutex}) {
    std::free(*text);
    *text = nullptr;
  }
  run::debug_mask = 0;
  run::verify_file_table = false;
  run::sync_mode = run::sync_none;
  makefile_arg_origins.clear();
  core::free_list(run::command_line_assignments);
  run::command_line_assignments = nullptr;
  core::free_list(run::goal_list);
  run::goal_list = nullptr;
  run::goal_last = nullptr;
}

}  // namespace driver
