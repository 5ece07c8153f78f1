// Start-up steps of the main sequence that concern the process itself: the
// program name, the tables, the working directory, the special variables,
// terminals, -D, -v, and the program path behind $(MAKE).
#include <cstdio>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/working_dir.h"
#include "run/exit.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/function_table.h"
#include "vars/variables.h"

namespace driver {

namespace {

vars::var_record* define_default(const char* name, const char* value, bool recursive) {
  return vars::define_var(name, std::strlen(name), value, vars::origin_default, recursive, nullptr, nullptr);
}

// A name that already has a value, such as one imported from the environment, keeps it. Nothing is
// defined when the descriptor is not a terminal or its device has no name.
void define_terminal_variable(int fd, const char* name) {
  if (!platform::is_terminal(fd) || vars::lookup_var(name, std::strlen(name)) != nullptr) return;
  const char* device = platform::terminal_name(fd);
  if (device == nullptr) return;
  define_default(name, device, false)->export_setting = vars::export_yes;
}

}  // namespace

// The result is either a constant or points into argv0, which must therefore outlive it. In the
// backslash case a ".exe" ending is cut off in place, so later users of argv[0] see the shorter
// text too: "C:\bin\make.exe" becomes "C:\bin\make" and the result is "make".
const char* program_name_from_argv0(char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') return "make";
  if (const char* slash = std::strrchr(argv0, '/')) return slash + 1;
  if (char* backslash = std::strrchr(argv0, '\\')) {
    size_t length = std::strlen(backslash);
    if (length > 4 && std::strcmp(backslash + length - 4, ".exe") == 0) backslash[length - 4] = '\0';
    return backslash + 1;
  }
  return argv0;
}

// Runs before any step that defines a variable or enters a file.
void create_tables() {
  vars::init_variables();
  core::init_string_cache();
  graph::init_file_table();
  graph::init_dir_tables();
  vars::init_function_table();
}

// On failure the run goes on with launch_directory null, which later steps read as unknown. A
// re-execution that has to undo -C then ends with a fatal message.
void read_launch_directory() {
  if (!platform::read_working_directory(&current_directory)) {
    run::msg_perror("getcwd", "");
    current_directory.clear();
    return;
  }
  run::launch_directory = core::strdup_or_die(current_directory.c_str());
}

void define_special_variables() {
  define_default(".VARIABLES", "", false)->has_side_effect = true;
  define_default(".RECIPEPREFIX", "", false)->has_side_effect = true;
  define_default(".SHELLFLAGS", "-c", false);
  define_default(".FEATURES",
                 "target-specific order-only second-expansion else-if shortest-stem undefine oneshell "
                 "archives jobserver output-sync load",
                 false);
}

// Descriptors 1 and 2 are standard output and standard error. The environment is imported earlier,
// so values inherited from a parent make win.
void define_terminal_variables() {
  define_terminal_variable(1, "MAKE_TERMOUT");
  define_terminal_variable(2, "MAKE_TERMERR");
}

void suspend_for_debug(const char* argv0) {
  std::fprintf(stderr, "%s (pid = %ld)\n", argv0, platform::current_process_id());
  std::fprintf(stderr, "%s is suspending for 30 seconds...", argv0);
  // Flushed before the pause so that the process id can be read while there is still time to
  // attach a debugger.
  std::fflush(stderr);
  platform::sleep_milliseconds(30000);
  std::fprintf(stderr, "done sleep(30). Continuing.\n");
}

// With -v the run ends before any makefile is read. The exit steps ask for the banner again, but
// show_version prints it only once.
void handle_version_switch() {
  if (run::settings.version) {
    show_version();
    run::finish_and_exit(0);
  }
  if (run::settings.debug_mask & run::debug_basic) show_version();
}

// Must come before the -C directory changes, since a relative path would afterwards resolve
// against the wrong directory. A bare name is left alone, and so is one whose absolute path comes
// back empty. The copy is not freed because argv is used again for a re-execution.
void make_argv0_absolute(char** argv) {
  if (!platform::program_name_has_path(argv[0])) return;
  std::string absolute = platform::absolute_path(argv[0]);
  if (!absolute.empty()) argv[0] = core::strdup_or_die(absolute.c_str());
}

void define_make_command(const char* argv0) {
  define_default("MAKE_COMMAND", argv0, false);
  // Recursive, so $(MAKE) follows a later change of MAKE_COMMAND.
  define_default("MAKE", "$(MAKE_COMMAND)", true);
}

}  // namespace driver
