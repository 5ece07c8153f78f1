// The main sequence: every run goes through these steps in this fixed order.
// Each step is a named call; the work of each lives with its concept.
#include "core/alloc.h"
#include "core/char_class.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "exec/compile_db.h"
#include "exec/job_trace.h"
#include "exec/fatal_signal.h"
#include "exec/shell_choice.h"
#include "graph/time_prefetch.h"
#include "platform/child_process.h"
#include "platform/crash_handler.h"
#include "platform/environment.h"
#include "platform/jobserver_semaphore.h"
#include "platform/process.h"
#include "read/include_dirs.h"
#include "read/makefile_search.h"
#include "run/exit.h"
#include "run/interrupt.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace driver {

namespace {

// The interpreter of a rooted command that the program search cannot find.
char* shell_for_rooted_command() { return vars::expand_alloc("$(SHELL)", nullptr); }

// Start-up: the process, the tables, the working directory.
void start_up(char** argv) {
  platform::sem_note_inherited();
  platform::install_crash_handler(argv[0], &run::settings.debug_mask, run::debug_verbose);
  exec::reset_shell_choice();
  run::init_output(&run::driver_output);
  core::build_char_class_map();
  core::install_new_handler();
  register_exit_steps();
  run::set_interrupt_cleanup(exec::fatal_signal_handler);
  platform::install_interrupt_handlers(exec::last_resort_cleanup);
  platform::install_start_hooks(&run::settings.debug_mask, run::debug_jobs, shell_for_rooted_command);
  run::init_output(nullptr);
  run::self_name = program_name_from_argv0(argv[0]);
  create_tables();
  read_launch_directory();
  define_special_variables();
}

// Before reading: environment, switches, directories.
void decode_everything(int argc, char** argv) {
  import_environment(platform::environment_vector());
  exec::setup_compile_db();
  decode_environment_switches(vars::origin_environment);
  sync_driver_collection(false);
  decode_switches(argc, argv, false);
  define_terminal_variables();
  sync_driver_collection(true);
  set_nesting_level();
  exec::setup_job_trace();
  if (run::settings.suspend) suspend_for_debug(argv[0]);
  run::force_remake = run::settings.always_make && run::restart_count == 0;
  handle_version_switch();
  make_argv0_absolute(argv);
  // When the working directory could not be read it is unknown, not "".
  run::announced_directory = run::launch_directory != nullptr ? current_directory.c_str() : nullptr;
  join_parent_jobserver();
  define_make_command(argv[0]);
  define_command_variables();
  change_to_directories();
  exec::shell_not_found = !exec::find_and_set_shell(nullptr);
  apply_print_directory_defaults();
  if (run::settings.no_builtin_variables) run::settings.no_builtin_rules = true;
  reader::setup_include_dirs(&run::settings.include_dirs);
  refresh_directory_after_changes();
}

// Reading: built-ins, the makefiles, the second decoding, rule completion.
void read_makefiles() {
  copy_stdin_makefiles();
  define_builtins();
  enter_default_goal();
  evaluate_eval_texts();
  // The walk will want the time of nearly every file the makefiles name:
  // they are taken on another processor while the reading goes on.
  graph::start_time_prefetch();
  run::makefile_list = reader::read_startup_makefiles(&run::settings.makefiles);
  graph::stop_time_prefetch();
  if (exec::shell_not_found) exec::shell_not_found = !exec::find_and_set_shell(nullptr);
  redecode_after_reading();
  sync_driver_collection(true);
  become_jobserver();
  if (run::settings.check_symlinks) disable_symlink_check();
  build_makeflags(true, false);
  complete_rules();
  mark_old_files();
  if (run::restart_count == 0) mark_new_files();
  run::current_output = nullptr;
  run::close_output(&run::driver_output);
}

}  // namespace

void run_main_sequence(int argc, char** argv) {
  // A missing argv[0] counts as the empty text; the vector stays null-terminated.
  static char empty_text[] = "";
  static char* fallback_argv[] = {empty_text, nullptr};
  if (argc < 1) {
    argc = 1;
    argv = fallback_argv;
  } else if (argv[0] == nullptr) {
    argv[0] = empty_text;
  }
  start_up(argv);
  decode_everything(argc, argv);
  read_makefiles();
  update_makefiles(argc, argv);
  build_makeflags(true, false);
  run::force_remake = run::settings.always_make;
  if (run::restart_count != 0) mark_new_files();
  remove_stdin_makefile_copy();
  choose_default_goal();
  update_the_goals();
  run::finish_and_exit(final_status);
}

}  // namespace driver
