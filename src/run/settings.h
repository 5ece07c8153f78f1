// The switch settings every room reads: the values that the driver decodes
// from the command line, MAKEFLAGS and QORMAKEFLAGS, and those derived from them.
#pragma once

namespace vars { struct var_record; }
namespace graph { struct prereq; }

namespace run {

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
// --jobserver-auth as another program's server hands it down (read only
// when this run joins a pool; what children get is written afresh).
extern char* opt_jobserver_auth;
// Whether -j was given on this run's own command line (not in MAKEFLAGS).
extern bool job_slots_on_command_line;
extern char* opt_sync_mutex;

// Values derived after each decoding.
extern unsigned debug_mask;
extern bool verify_file_table;
extern int sync_mode;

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

// Registers how MAKEFLAGS and MFLAGS are built (the driver owns their format).
void set_makeflags_builder(void (*build)());
// Defines MAKEFLAGS and MFLAGS again after a setting changed during the run;
// nothing before a builder is registered.
void rebuild_makeflags();

}  // namespace run
