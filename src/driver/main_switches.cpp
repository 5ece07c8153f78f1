// Steps of the main sequence driven by the switches: the flag decodings,
// output collection, the variables that pass the command line on, -C and -w,
// --eval, -r/-R turned on by a makefile, the jobserver steps and -L.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "exec/jobserver.h"
#include "graph/file_table.h"
#include "platform/child_process.h"
#include "platform/descriptor.h"
#include "platform/file_time.h"
#include "platform/jobserver_semaphore.h"
#include "platform/paths.h"
#include "platform/working_dir.h"
#include "read/builtins.h"
#include "read/eval_text.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace driver {

namespace {

vars::var_record* define_plain(const char* name, const char* value, vars::var_origin origin, bool recursive) {
  return vars::define_var(name, std::strlen(name), value, origin, recursive, nullptr, nullptr);
}

}  // namespace

void decode_environment_switches(int origin) {
  decode_env_switches("QORMAKEFLAGS", 12);
  define_plain("QORMAKEFLAGS", "", static_cast<vars::var_origin>(origin), false);
  decode_env_switches("MAKEFLAGS", 9);
}

void sync_driver_collection(bool close_first) {
  bool collect = run::settings.sync_mode == run::sync_type::line ||
                 run::settings.sync_mode == run::sync_type::target;
  if (close_first && run::driver_output.collect && !collect) run::close_output(&run::driver_output);
  run::driver_output.collect = collect;
  run::current_output = collect ? &run::driver_output : nullptr;
}

void append_quoted(std::string* out, const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text == '$') {
      *out += '$';
    } else if (*text == ' ' || *text == '\t' || *text == '\\') {
      *out += '\\';
    }
    *out += *text;
  }
}

void define_command_variables() {
  if (run::command_line_assignments == nullptr) return;
  std::string text;
  for (const run::assignment_link* link = run::command_line_assignments; link != nullptr; link = link->next) {
    const vars::var_record* var = link->var;
    if (!text.empty()) text += ' ';
    std::string name(var->name, var->name_length);
    append_quoted(&text, name.c_str());
    text += var->recursive ? "=" : ":=";
    append_quoted(&text, var->value);
  }
  define_plain("-*-command-variables-*-", text.c_str(), vars::origin_automatic, false);
  define_plain("MAKEOVERRIDES", "${-*-command-variables-*-}", vars::origin_environment, true);
}

void change_to_directories() {
  for (unsigned i = 0; i < run::settings.directories.count; ++i) {
    std::string dir = run::settings.directories.items[i];
    // "sub/" and "sub" are the same directory; a lone "/" stays.
    while (dir.size() > 1 && platform::is_dir_separator(dir.back())) dir.pop_back();
    if (platform::change_directory(dir.c_str()) != 0) run::msg_fatal_perror(dir.c_str());
  }
}

void apply_print_directory_defaults() {
  if (!run::settings.silent && (run::settings.directories.count > 0 || run::nesting_level > 0)) {
    run::settings.print_directory = true;
  }
  if (run::settings.no_print_directory) run::settings.print_directory = false;
}

void refresh_directory_after_changes() {
  if (run::settings.directories.count > 0) {
    if (platform::read_working_directory(&current_directory)) {
      run::announced_directory = current_directory.c_str();
    } else {
      run::msg_perror("getcwd", "");
      current_directory.clear();
      run::announced_directory = nullptr;
    }
  }
  define_plain("CURDIR", current_directory.c_str(), vars::origin_file, false);
}

void evaluate_eval_texts() {
  if (run::settings.eval_texts.count == 0) return;
  std::string flags;
  for (unsigned i = 0; i < run::settings.eval_texts.count; ++i) {
    char* copy = core::strdup_or_die(run::settings.eval_texts.items[i]);
    reader::eval_text(copy, nullptr);
    std::free(copy);
    if (i > 0) flags += ' ';
    flags += "--eval=";
    append_quoted(&flags, run::settings.eval_texts.items[i]);
  }
  define_plain("-*-eval-flags-*-", flags.c_str(), vars::origin_automatic, false);
}

void redecode_after_reading() {
  bool rules_were_off = run::settings.no_builtin_rules;
  bool variables_were_off = run::settings.no_builtin_variables;
  decode_environment_switches(vars::origin_override);
  if (!rules_were_off && run::settings.no_builtin_rules) {
    graph::file_node* suffixes = graph::file_find(".SUFFIXES");
    if (suffixes != nullptr && suffixes->is_builtin) suffixes->prereqs = nullptr;
    define_plain("SUFFIXES", "", vars::origin_default, false);
  }
  if (!variables_were_off && run::settings.no_builtin_variables) reader::undefine_builtin_vars();
}

void join_parent_jobserver() {
  exec::join_jobserver();
  start_output_sync();
}

void become_jobserver() {
  fit_jobs_to_descriptors();
  exec::create_jobserver();
  start_output_sync();
}

// Under output synchronisation each running job holds one or two temporary
// files; a -j that the descriptor limit cannot hold would fail part-way
// through the build, so it is reduced to what fits, with one warning.
void fit_jobs_to_descriptors() {
  // Besides the jobs' files: the jobserver FIFO, the output lock, a
  // directory or makefile being read, a $(shell) pipe and a child's start.
  constexpr unsigned reserve = 8;
  if (run::settings.sync_mode == run::sync_type::none) return;
  bool unlimited = run::settings.job_slot_limit == 0;
  if (unlimited && platform::sem_active()) return;  // the parent's pool decides
  unsigned asked = unlimited ? platform::process_table_limit : run::settings.job_slot_limit;
  if (asked <= 1) return;
  unsigned per_job = run::same_stream_output == 1 ? 1 : 2;
  unsigned room = platform::descriptor_room(asked * per_job + reserve);
  if (room >= asked * per_job + reserve) return;
  unsigned fits = room > reserve + per_job ? (room - reserve) / per_job : 1;
  if (unlimited) {
    run::msg_error(nullptr, "warning: -j needs more file descriptors than the limit allows: using -j%u.", fits);
  } else {
    run::msg_error(nullptr, "warning: -j%u needs more file descriptors than the limit allows: using -j%u.",
                   asked, fits);
  }
  run::settings.job_slot_limit = fits;
}

// The lock is made and published before any child starts: a parent that has
// collected nothing yet must still hand it to its sub-makes, or each would
// make its own and their blocks would mix.
void start_output_sync() {
  if (run::settings.sync_mode == run::sync_type::none || run::same_stream_output != -1) return;
  // A failure report must reach the real stream, not a sink being set up.
  {
    run::current_output_guard real_streams(nullptr);
    run::same_stream_output = run::init_output_lock() ? 1 : 0;
  }
  if (run::settings.sync_mode == run::sync_type::none) sync_driver_collection(true);
}

void disable_symlink_check() {
  if (platform::symbolic_links_supported()) return;
  run::msg_error(nullptr, "Symbolic links not supported: disabling -L.");
  run::settings.check_symlinks = false;
}

}  // namespace driver
