// The switch settings every room reads: the values that the driver decodes
// from the command line, MAKEFLAGS and QORMAKEFLAGS, and those derived from them.
#pragma once

namespace vars {
struct var_record;
}
namespace graph {
struct prereq;
}

namespace run {

// A null-terminated array of texts; the terminating null always has room.
struct text_list {
  const char** items = nullptr;
  unsigned count = 0;
  unsigned capacity = 0;
};

// The -O/--output-sync modes, in the order of their names.
enum class sync_type { none = 0, line = 1, target = 2, recurse = 3 };

enum : unsigned {
  debug_basic = 1,
  debug_verbose = 2,
  debug_jobs = 4,
  debug_implicit = 8,
  debug_makefiles = 256,
  debug_all = 0xfff,
};

// The switches of one run.  The driver's switch table points at the fields it
// decodes (initial values as that table states); the last three are derived
// from them after each decoding.  File lists hold interned names, the other
// lists and texts own heap copies.
struct switch_settings {
  bool always_make = false;           // -B: every target counts as out of date
  bool debug_all = false;             // -d: all debug output
  bool suspend = false;               // -D: pause at start for a debugger
  bool env_overrides = false;         // -e: the environment beats makefile values
  bool help = false;                  // -h: print the usage text
  bool ignore_errors = false;         // -i: failed commands do not stop a recipe
  bool keep_going = false;            // -k (-S clears it): go on after a failed target
  bool check_symlinks = false;        // -L: a link's own time counts too
  bool just_print = false;            // -n: print recipes, run none
  bool print_data_base = false;       // -p: print the rules and variables
  bool question = false;              // -q: only say whether anything is out of date
  bool no_builtin_rules = false;      // -r: no built-in rules or suffixes
  bool no_builtin_variables = false;  // -R: no built-in variables
  bool silent = false;                // -s: echo no commands
  bool touch = false;                 // -t: touch targets instead of remaking them
  bool version = false;               // -v: print the version
  bool print_directory = false;       // -w: announce the working directory
  bool trace = false;                 // --trace: say why each recipe runs
  bool no_print_directory = false;    // --no-print-directory
  bool warn_undefined = false;        // --warn-undefined-variables
  text_list directories;              // -C, in order
  text_list makefiles;                // -f, in order
  text_list include_dirs;             // -I, in order
  text_list old_files;                // -o
  text_list new_files;                // -W
  text_list debug_words;              // --debug words as given
  text_list eval_texts;               // --eval texts, in order
  unsigned job_slot_limit = 1;        // -j; 0: no limit
  double max_load = -1.0;             // -l; -1.0: no load limit
  char* sync_text = nullptr;          // -O as given; null: not given
  char* jobserver_name = nullptr;     // --jobserver-fds: the pool's name
  // --jobserver-auth as another program's server hands it down (read only
  // when this run joins a pool; what children get is written afresh).
  char* jobserver_auth = nullptr;
  // Whether -j was given on this run's own command line (not in MAKEFLAGS).
  bool job_slots_on_command_line = false;
  char* sync_mutex = nullptr;  // --sync-mutex: the output lock's name

  // Derived after each decoding.
  unsigned debug_mask = 0;                // debug_* bits of -d and --debug
  bool verify_file_table = false;         // any debug output is on
  sync_type sync_mode = sync_type::none;  // from sync_text
};

// The run's switches.
extern switch_settings settings;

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
