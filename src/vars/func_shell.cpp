// The shell function.  The command is built like a recipe line (run directly
// when it needs no shell, else as "$(SHELL) $(.SHELLFLAGS) command") with its
// standard output on a pipe, its standard error on ours (or on the
// collecting sink's), and the program's own process environment: exported
// variables reach recipes, not these commands.
#include "vars/functions_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/char_class.h"
#include "exec/batch_file.h"
#include "exec/command_line.h"
#include "platform/environment.h"
#include "platform/pipe_process.h"
#include "platform/temp_file.h"
#include "run/fs_changes.h"
#include "run/interrupt.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace vars {

namespace {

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
    run::safe_point();
    if (count <= 0) break;
    used += static_cast<size_t>(count);
  }
  *length = used;
  return text;
}

// Removes the batch file the command was written to, if any.
void clean_up_batch_file(const std::string& batch_file) {
  if (batch_file.empty()) return;
  if ((run::settings.debug_mask & run::debug_verbose) != 0) {
    std::printf("Cleaning up temporary batch file %s\n", batch_file.c_str());
    std::fflush(stdout);
  }
  exec::delete_batch_file(batch_file);
}

// Starts the command; false when there is nothing to run or (after
// reporting) when no pipe or process could be had.  `batch_file` gets the
// batch file the command was written to, if any.
bool start_command(char* command, platform::pipe_child* child, std::string* batch_file) {
  // -n prints recipes instead of running them; the shell function still runs.
  bool saved_just_print = run::settings.just_print;
  run::settings.just_print = false;
  char** argv = exec::make_command_vector(command, nullptr, nullptr, 0, batch_file);
  run::settings.just_print = saved_just_print;
  if (argv == nullptr) return false;

  run::begin_output();
  const run::output_sink* sink = run::current_output;
  int error_fd = sink && sink->collect && sink->err_fd >= 0 ? sink->err_fd : -1;

  // The program's own environment, not a recipe's: building a recipe's would
  // expand every exported variable for each call (running their commands, and
  // meeting a variable whose value calls this function while it is being
  // expanded itself).  Only PATH follows the makefile, so that the command is
  // found where a recipe's would be.
  sync_process_path();
  std::fflush(stdout);
  std::fflush(stderr);
  bool started = platform::start_pipe_child(argv, platform::environment_vector(), error_fd, child);
  exec::free_command_vector(argv);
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
  platform::pipe_child child;
  char* editable = core::strdup_or_die(command);
  std::string batch_file;
  bool started = start_command(editable, &child, &batch_file);
  std::free(editable);
  if (!started) {
    clean_up_batch_file(batch_file);
    return core::strdup_or_die("");
  }

  size_t length;
  char* text = read_all(child.read_fd, &length);
  platform::close_fd(child.read_fd);
  int exit_code;
  int signal_number;
  platform::wait_pipe_child(&child, &exit_code, &signal_number);
  run::note_fs_change();  // the command may have made or removed files
  clean_up_batch_file(batch_file);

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
