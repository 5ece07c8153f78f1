// The switch variables and the lists built from arguments, with their
// initial values.
#include "driver/options.h"

#include <cstdlib>

#include "core/alloc.h"
#include "core/prereq_list.h"

namespace driver {

int opt_always_make = 0;
int opt_debug_all = 0;
int opt_suspend = 0;
int opt_env_overrides = 0;
int opt_help = 0;
int opt_ignore_errors = 0;
int opt_keep_going = 0;
int opt_check_symlinks = 0;
int opt_just_print = 0;
int opt_print_data_base = 0;
int opt_question = 0;
int opt_no_builtin_rules = 0;
int opt_no_builtin_variables = 0;
int opt_silent = 0;
int opt_touch = 0;
int opt_version = 0;
int opt_print_directory = 0;
int opt_trace = 0;
int opt_no_print_directory = 0;
int opt_warn_undefined = 0;
text_list opt_directories;
text_list opt_makefiles;
text_list opt_include_dirs;
text_list opt_old_files;
text_list opt_new_files;
text_list opt_debug_words;
text_list opt_eval_texts;
unsigned job_slot_limit = 1;
double opt_max_load = -1.0;
char* opt_sync_text = nullptr;
char* opt_jobserver_name = nullptr;
char* opt_sync_mutex = nullptr;

unsigned debug_mask = 0;
bool verify_file_table = false;
int sync_mode = sync_none;

std::vector<makefile_arg_origin> makefile_arg_origins;
assignment_link* command_line_assignments = nullptr;
graph::prereq* goal_list = nullptr;
graph::prereq* goal_last = nullptr;

void text_list_append(text_list* list, const char* text) {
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
  for (int* flag : {&opt_always_make, &opt_debug_all, &opt_suspend, &opt_env_overrides, &opt_help,
                    &opt_ignore_errors, &opt_keep_going, &opt_check_symlinks, &opt_just_print,
                    &opt_print_data_base, &opt_question, &opt_no_builtin_rules,
                    &opt_no_builtin_variables, &opt_silent, &opt_touch, &opt_version,
                    &opt_print_directory, &opt_trace, &opt_no_print_directory, &opt_warn_undefined}) {
    *flag = 0;
  }
  // String lists own copies of their texts; file lists hold interned names.
  for (text_list* list : {&opt_debug_words, &opt_eval_texts}) {
    for (unsigned i = 0; i < list->count; ++i) std::free(const_cast<char*>(list->items[i]));
  }
  for (text_list* list : {&opt_directories, &opt_makefiles, &opt_include_dirs, &opt_old_files,
                          &opt_new_files, &opt_debug_words, &opt_eval_texts}) {
    std::free(list->items);
    *list = text_list{};
  }
  job_slot_limit = 1;
  opt_max_load = -1.0;
  for (char** text : {&opt_sync_text, &opt_jobserver_name, &opt_sync_mutex}) {
    std::free(*text);
    *text = nullptr;
  }
  debug_mask = 0;
  verify_file_table = false;
  sync_mode = sync_none;
  makefile_arg_origins.clear();
  core::free_list(command_line_assignments);
  command_line_assignments = nullptr;
  core::free_list(goal_list);
  goal_list = nullptr;
  goal_last = nullptr;
}

}  // namespace driver
