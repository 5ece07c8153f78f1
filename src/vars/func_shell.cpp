// The shell function.  The command runs as "$(SHELL) $(.SHELLFLAGS) command"
// with its standard output on a pipe, its standard error on ours (or on the
// collecting sink's), and the environment a recipe would get.
#include "vars/func_shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/char_class.h"
#include "platform/default_shell.h"
#include "platform/environment.h"
#include "platform/pipe_process.h"
#include "platform/temp_file.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace vars {

namespace {

// Set while the environment for a command is built: exported variables are
// expanded then, and one of them may run a command of its own.
bool building_environment = false;

// The expansion of `text` with undefined-variable warnings off.
std::string quiet_expansion(const char* text) {
  int saved = run::opt_warn_undefined;
  run::opt_warn_undefined = 0;
  char* value = expand_alloc(text, nullptr);
  run::opt_warn_undefined = saved;
  std::string copy(value);
  std::free(value);
  return copy;
}

// "Makefile:3: " for messages about the command, or empty.
std::string location_prefix() {
  if (!reading_location || !reading_location->file) return std::string();
  return std::string(reading_location->file) + ":" + std::to_string(reading_location->line) + ": ";
}

// Reads the descriptor to its end into an owned buffer; *length gets the
// byte count (the buffer has room for a terminator after them).
char* read_all(int fd, size_t* length) {
  size_t capacity = 1024;
  size_t used = 0;
  char* text = static_cast<char*>(core::alloc_or_die(capacity));
  for (;;) {
    if (capacity - used < 512) {
      capacity *= 2;
      text = static_cast<char*>(core::realloc_or_die(text, capacity));
    }
    long count = platform::read_some(fd, text + used, capacity - used - 1);
    if (count <= 0) break;
    used += static_cast<size_t>(count);
  }
  *length = used;
  return text;
}

// Starts the command; false (after reporting) when no pipe or process could be had.
bool start_command(const char* command, platform::pipe_child* child) {
  std::string shell = quiet_expansion("$(SHELL)");
  if (shell.empty()) shell = platform::default_shell_name();
  // Without a .SHELLFLAGS variable at all the shell still needs -c.
  std::string flags = lookup_var(".SHELLFLAGS", 11) ? quiet_expansion("$(.SHELLFLAGS)") : "-c";
  char* argv[4];
  int count = 0;
  argv[count++] = shell.data();
  if (!flags.empty()) argv[count++] = flags.data();
  argv[count++] = const_cast<char*>(command);
  argv[count] = nullptr;

  run::begin_output();
  const run::output_sink* sink = run::current_output;
  int error_fd = sink && sink->collect && sink->err_fd >= 0 ? sink->err_fd : -1;

  // A command run while the environment of another one is being built gets
  // the program's own environment: building one again would expand the very
  // variable under expansion and stop the run as a self-reference.
  bool nested = building_environment;
  char** environment = platform::environment_vector();
  if (!nested) {
    building_environment = true;
    environment = build_child_env(nullptr);
    building_environment = false;
  }
  sync_process_path();
  std::fflush(stdout);
  std::fflush(stderr);
  bool started = platform::start_pipe_child(argv, environment, error_fd, child);
  if (!nested) free_child_env(environment);
  if (!started) run::msg_perror(location_prefix().c_str(), "pipe");
  return started;
}

}  // namespace

size_t fold_newlines(char* text, size_t length, bool trim) {
  size_t out = 0;
  size_t after_last_other = 0;
  bool last_was_newline = false;
  for (size_t at = 0; at < length; ++at) {
    char c = text[at];
    if (c == '\r' && at + 1 < length && text[at + 1] == '\n') continue;
    last_was_newline = c == '\n';
    text[out++] = last_was_newline ? ' ' : c;
    if (!last_was_newline) after_last_other = out;
  }
  if (trim) return after_last_other;
  return last_was_newline ? out - 1 : out;
}

char* run_shell_command(const char* command, bool trim) {
  const char* first = command;
  while (core::is_space(*first)) ++first;
  platform::pipe_child child;
  if (*first == '\0' || !start_command(command, &child)) return core::strdup_or_die("");

  size_t length;
  char* text = read_all(child.read_fd, &length);
  platform::close_fd(child.read_fd);
  int exit_code;
  int signal_number;
  platform::wait_pipe_child(&child, &exit_code, &signal_number);

  // Exit code 127 is the shell saying the command could not be run: what it
  // printed is no result and goes to standard error.
  if (exit_code == 127 && signal_number == 0) {
    std::fwrite(text, 1, length, stderr);
    std::fflush(stderr);
    length = 0;
  }
  length = fold_newlines(text, length, trim);
  text[length] = '\0';
  return text;
}

char* func_shell(char* output, char** args, const char*) {
  char* result = run_shell_command(args[0], true);
  output = buffer_append(output, result, std::strlen(result));
  std::free(result);
  return output;
}

}  // namespace vars
