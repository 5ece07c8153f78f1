// The switch settings with their initial values.
#include "run/settings.h"

namespace run {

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
char* opt_jobserver_auth = nullptr;
bool job_slots_on_command_line = false;
char* opt_sync_mutex = nullptr;

unsigned debug_mask = 0;
bool verify_file_table = false;
int sync_mode = sync_none;

assignment_link* command_line_assignments = nullptr;
graph::prereq* goal_list = nullptr;
graph::prereq* goal_last = nullptr;

namespace {
void (*makeflags_builder)() = nullptr;
}

void set_makeflags_builder(void (*build)()) { makeflags_builder = build; }

void rebuild_makeflags() {
  if (makeflags_builder != nullptr) makeflags_builder();
}

}  // namespace run
