// The program's switches: the switch table, decoding of the command line,
// MAKEFLAGS and QORMAKEFLAGS, and the rebuilding of MAKEFLAGS and MFLAGS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vars { struct var_record; }
namespace graph { struct prereq; }

namespace driver {

// A null-terminated array of texts; the terminating null always has room.
struct text_list {
  const char** items = nullptr;
  unsigned count = 0;
  unsigned capacity = 0;
};

enum sync_type { sync_none = 0, sync_line = 1, sync_target = 2, sync_recurse = 3 };

enum : unsigned {
  debug_basic = 1,
  debug_verbose = 2,
  debug_jobs = 4,
  debug_implicit = 8,
  debug_makefiles = 256,
  debug_all = 0xfff,
};

// Switch variables (initial values as the switch table states).
extern int opt_always_make;
extern int opt_debug_all;
extern int opt_suspend;
extern int opt_env_overrides;
extern int opt_help;
extern int opt_ignore_errors;
extern int opt_keep_going;
extern int opt_check_symlinks;
extern int opt_just_print;
extern int opt_print_data_base;
extern int opt_question;
extern int opt_no_builtin_rules;
extern int opt_no_builtin_variables;
extern int opt_silent;
extern int opt_touch;
extern int opt_version;
extern int opt_print_directory;
extern int opt_trace;
extern int opt_no_print_directory;
extern int opt_warn_undefined;
extern text_list opt_directories;
extern text_list opt_makefiles;
extern text_list opt_include_dirs;
extern text_list opt_old_files;
extern text_list opt_new_files;
extern text_list opt_debug_words;
extern text_list opt_eval_texts;
extern unsigned job_slot_limit;  // 0: no limit
extern double opt_max_load;      // -1.0: no load limit
extern char* opt_sync_text;
extern char* opt_jobserver_name;
extern char* opt_sync_mutex;

// Values derived after each decoding.
extern unsigned debug_mask;
extern bool verify_file_table;
extern int sync_mode;

// Where on the command line one -f name came from, so that re-execution can
// put a new name in exactly that place: argv[arg_index] holds the name from
// byte value_offset on (0: the whole element, as in "-f NAME"; 2 for "-fNAME";
// 7 for "--file=NAME"; 3 for "-kfNAME").  long_form: --file= or --makefile=.
struct makefile_arg_origin {
  int arg_index = 0;
  size_t value_offset = 0;
  bool long_form = false;
};

// One entry per opt_makefiles item, same index; only the command line adds -f.
extern std::vector<makefile_arg_origin> makefile_arg_origins;

// A variable assigned on the command line or in MAKEFLAGS.
struct assignment_link {
  assignment_link* next = nullptr;
  vars::var_record* var = nullptr;
};

// Newest first; a variable appears once.
extern assignment_link* command_line_assignments;
// The goals in command-line order (null when none was given).
extern graph::prereq* goal_list;
// The last element of goal_list, where the next goal is appended; null when empty.
extern graph::prereq* goal_last;

// Appends `text` (stored as given, not copied) to `list`.
void text_list_append(text_list* list, const char* text);

// Decodes switches and arguments of argv[1..argc-1]; argv[0] is not read.
// With from_environment, rows without the from_env bit, errors and
// non-assignment arguments are ignored silently.  A bad command line ends the program.
void decode_switches(int argc, const char* const* argv, bool from_environment);
// Decodes the expanded value of the variable `name` (MAKEFLAGS, QORMAKEFLAGS).
void decode_env_switches(const char* name, size_t length);
// Defines MFLAGS and MAKEFLAGS from the switch values; returns MAKEFLAGS.
vars::var_record* build_makeflags(bool all, bool for_makefiles);
// One non-switch argument: an assignment, or (unless from_environment) a goal.
void handle_argument(const char* text, bool from_environment);
// The interned, normalised file name for a command-line name (fatal when empty).
const char* command_line_file(const char* text);
// Prints the usage text (to standard error when `bad`).
void show_usage(bool bad);

// Puts every switch variable, list and derived value back to its initial state.
void reset_options_for_tests();

}  // namespace driver
