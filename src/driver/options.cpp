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
    list->items =
        static_cast<const char**>(core::realloc_or_die(list->items, list->capacity * sizeof(const char*)));
  }
  list->items[list->count++] = text;
  list->items[list->count] = nullptr;
}

void reset_options_for_tests() {
  // String lists and texts own heap copies; file lists hold interned names.
  for (run::text_list* list : {&run::settings.debug_words, &run::settings.eval_texts}) {
    for (unsigned i = 0; i < list->count; ++i) std::free(const_cast<char*>(list->items[i]));
  }
  for (run::text_list* list : {&run::settings.directories, &run::settings.makefiles,
                               &run::settings.include_dirs, &run::settings.old_files, &run::settings.new_files,
                               &run::settings.debug_words, &run::settings.eval_texts}) {
    std::free(list->items);
  }
  for (char* text : {run::settings.sync_text, run::settings.jobserver_name, run::settings.jobserver_auth,
                     run::settings.sync_mutex}) {
    std::free(text);
  }
  run::settings = run::switch_settings{};
  makefile_arg_origins.clear();
  core::free_list(run::command_line_assignments);
  run::command_line_assignments = nullptr;
  core::free_list(run::goal_list);
  run::goal_list = nullptr;
  run::goal_last = nullptr;
}

}  // namespace driver
