// The named steps of the main sequence, shared between its files; other
// subsystems use driver.h instead.
#pragma once

#include <string>
#include <vector>

#include "run/run_state.h"
#include "run/settings.h"
#include "driver/options.h"

namespace vars {
struct var_record;
}

namespace driver {

extern std::string current_directory;       // refreshed after -C; run::announced_directory points into it
extern int final_status;                    // the status the sequence will end with
extern vars::var_record* default_goal_var;  // the .DEFAULT_GOAL record, defined before reading

// --- start-up (main_startup.cpp, exit_steps.cpp) ---
// Registers the clean-up steps of the orderly exit, the out-of-memory report
// and the MAKEFLAGS builder used by lower rooms.
void register_exit_steps();
// The program name of messages for argv[0] (null allowed); may cut ".exe" in place.
const char* program_name_from_argv0(char* argv0);
// Creates the global variable set, string cache, file table, directory cache, function table.
void create_tables();
// Reads the working directory into current_directory and launch_directory.
void read_launch_directory();
// Defines .VARIABLES, .RECIPEPREFIX, .SHELLFLAGS and .FEATURES.
void define_special_variables();
// Defines MAKE_TERMOUT / MAKE_TERMERR for streams that are terminals.
void define_terminal_variables();
// -D: announces the pid and pauses 30 seconds for a debugger.
void suspend_for_debug(const char* argv0);
// -v: banner and exit 0; the banner alone under basic debugging.
void handle_version_switch();
// Replaces a path-like argv[0] by its absolute path.
void make_argv0_absolute(char** argv);
// Defines MAKE_COMMAND and MAKE.
void define_make_command(const char* argv0);

// --- environment (main_environment.cpp) ---
// Imports every NAME=value entry of `env` as a variable (PATH/Path, MAKE_RESTARTS, SHELL rules).
void import_environment(char* const* env);
// Decimal value of MAKELEVEL / MAKE_RESTARTS text, saturated (atoi's leading blanks and '+').
unsigned parse_level_number(const char* text);
// nesting_level from the MAKELEVEL variable.
void set_nesting_level();

// --- switches and directories (main_switches.cpp) ---
// Decodes QORMAKEFLAGS, defines it empty with `origin`, decodes MAKEFLAGS.
void decode_environment_switches(int origin);
// driver_output collects exactly under line/target sync; `close_first`
// flushes a sink that stops collecting.
void sync_driver_collection(bool close_first);
// Appends `text` with '$' doubled and blank/backslash escaped, as MAKEFLAGS needs.
void append_quoted(std::string* out, const char* text);
// Defines -*-command-variables-*- and MAKEOVERRIDES from the command-line assignments.
void define_command_variables();
// Changes into each -C directory (trailing separators dropped).
void change_to_directories();
// -w on for -C or a sub-make unless -s; --no-print-directory wins.
void apply_print_directory_defaults();
// After -C: re-reads the working directory; defines CURDIR.
void refresh_directory_after_changes();
// Evaluates each --eval text and defines -*-eval-flags-*-.
void evaluate_eval_texts();
// Decodes the switches again after reading and applies -r/-R turned on there.
void redecode_after_reading();
// Joins the jobserver of a parent invocation.
void join_parent_jobserver();
// Becomes a jobserver when -j asks for more than one slot.
void become_jobserver();
// Under -O, reduces a -j that the descriptor limit cannot hold, with a warning.
void fit_jobs_to_descriptors();
// Sets up and publishes the output lock once -O is in force.
void start_output_sync();
// -L without symbolic links on this system: reports and turns it off.
void disable_symlink_check();

// --- standard-input makefiles (main_stdin_makefile.cpp) ---
// The environment variable through which a re-executed run learns which of its
// -f files is the standard-input copy; never imported as a makefile variable,
// so recipes do not see it.
extern const char* const stdin_copy_variable;
// Its value as this run inherited it, or null.
extern const char* inherited_stdin_copy;
// Copies standard input to a temporary file for each "-f -"; a re-executed run
// takes over the copy it inherited when that is one of its -f files.
void copy_stdin_makefiles();
// Deletes the copy (if any) and forgets it; a missing file is no error.
void remove_stdin_makefile_copy();

// --- built-ins and rules (main_reading.cpp) ---
// Built-in suffixes, suffix rules, start-up variables, MAKEFLAGS, built-in variables.
void define_builtins();
// Enters .DEFAULT and defines .DEFAULT_GOAL.
void enter_default_goal();
// finalize_graph, suffix rules, built-in pattern rules, rule limits, search paths.
void complete_rules();
// -o files: very old and already updated.
void mark_old_files();
// -W files: infinitely new.
void mark_new_files();

// --- makefile stage and re-execution (main_makefile_stage.cpp, main_reexec.cpp) ---
// Brings the makefiles up to date; re-executes when one was remade.
void update_makefiles(int argc, char** argv);
// Most re-executions of one run; the next one is fatal instead.
constexpr unsigned max_restarts = 1000;
// Runs the program again with rewritten arguments and environment; never returns.
[[noreturn]] void reexecute(int argc, char** argv);
// The arguments of a re-execution: each -f name replaced by its final list
// entry where it came from, then "-o<copy>" for a standard-input copy.
std::vector<std::string> reexec_arguments(int argc, char* const* argv, const run::text_list& makefiles,
                                          const std::vector<makefile_arg_origin>& origins,
                                          const char* stdin_copy);
// The entries of `env` with MAKELEVEL and MAKE_RESTARTS set for the re-executed
// run, and stdin_copy_variable naming the standard-input copy (when there is one).
std::vector<std::string> reexec_environment(char* const* env, unsigned level, bool announced, unsigned restarts,
                                            const char* stdin_copy);

// --- goals (main_goals.cpp) ---
// Takes the goal from .DEFAULT_GOAL when none was given; fatal when there is none.
void choose_default_goal();
// Updates the goals and reports clock skew; sets final_status.
void update_the_goals();

}  // namespace driver
