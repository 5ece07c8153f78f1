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
  for (int* flag : {&run::settings.always_make, &run::settings.debug_all, &run::settings.suspend, &run::settings.env_overrides, &run::settings.help,
                    &run::settings.ignore_errors, &run::settings.keep_going, &run::settings.check_symlinks, &run::settings.just_print,
                    &run::settings.print_data_base, &run::settings.question, &run::settings.no_builtin_rules,
                    &run::settings.no_builtin_variables, &run::settings.silent, &run::settings.touch, &run::settings.version,
                    &run::settings.print_directory, &run::settings.trace, &run::settings.no_print_directory, &run::settings.warn_undefined}) {
    *flag = 0;
  }
  // String lists own copies of their texts; file lists hold interned names.
  for (run::text_list* list : {&run::settings.debug_words, &run::settings.eval_texts}) {
    for (unsigned i = 0; i < list->count; ++i) std::free(const_cast<char*>(list->items[i]));
  }
  for (run::text_list* list : {&run::settings.directories, &run::settings.makefiles, &run::settings.include_dirs, &run::settings.old_files,
                          &run::settings.new_files, &run::settings.debug_words, &run::settings.eval_texts}) {
    std::free(list->items);
    *list = run::text_list{};
  }
  run::settings.job_slot_limit = 1;
  run::settings.job_slots_on_command_line = false;
  run::settings.max_load = -1.0;
  for (char** text : {&run::settings.sync_text, &run::settings.jobserver_name, &run::settings.jobserver_auth, &run::settings.sync_mutex}) {
    std::free(*text);
    *text = nullptr;
  }
  run::settings.debug_mask = 0;
  run::settings.verify_file_table = false;
  run::settings.sync_mode = run::sync_type::none;
  makefile_arg_origins.clear();
  core::free_list(run::command_line_assignments);
  run::command_line_assignments = nullptr;
  core::free_list(run::goal_list);
  run::goal_list = nullptr;
  run::goal_last = nullptr;
}

}  // namespace driver
