// The program's switches: the switch table, decoding of the command line,
// MAKEFLAGS and QORMAKEFLAGS, and the rebuilding of MAKEFLAGS and MFLAGS.
#pragma once

#include <cstdint>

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

}  // namespace driver
