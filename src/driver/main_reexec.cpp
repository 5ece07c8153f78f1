// Re-execution after a makefile was remade: the same command line (with each
// -f name as finally recorded, and the standard-input copy passed on as an
// old file), MAKE_RESTARTS one higher, started in place of this process.
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "exec/jobserver.h"
#include "exec/run_and_exit.h"
#include "graph/intermediate_files.h"
#include "platform/environment.h"
#include "platform/working_dir.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"

namespace driver {

namespace {

// Null-terminated pointers into `texts`, which must outlive their use.
std::vector<char*> pointer_vector(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void change_back_to_launch_directory() {
  if (run::launch_directory != nullptr) {
    if (platform::change_directory(run::launch_directory) == 0) return;
    run::msg_perror("chdir", "");
  }
  run::msg_fatal(nullptr, "Couldn't change back to original directory.");
}

}  // namespace

std::vector<std::string> reexec_arguments(int argc, char* const* argv, const run::text_list& makefiles,
                                          const std::vector<makefile_arg_origin>& origins,
                                          const char* stdin_copy) {
  std::vector<std::string> result(argv, argv + argc);
  // Each -f name goes back exactly where it was given: a separate argument is
  // replaced whole, an attached one keeps its option text ("-f", "-kf"), and
  // a long form is written --file=NAME.
  size_t entries = makefiles.count < origins.size() ? makefiles.count : origins.size();
  for (size_t j = 0; j < entries; ++j) {
    const makefile_arg_origin& origin = origins[j];
    if (origin.arg_index <= 0 || origin.arg_index >= argc) continue;
    std::string& text = result[static_cast<size_t>(origin.arg_index)];
    if (origin.value_offset == 0) {
      text.clear();
    } else if (origin.long_form) {
      text = "--file=";
    } else {
      text.resize(origin.value_offset);
    }
    text += makefiles.items[j];
  }
  if (stdin_copy != nullptr) {
    // A run that was itself re-executed already carries the -o argument.
    std::string old_file = std::string("-o") + stdin_copy;
    bool present = false;
    for (const std::string& argument : result) present = present || argument == old_file;
    if (!present) result.push_back(old_file);
  }
  return result;
}

std::vector<std::string> reexec_environment(char* const* env, unsigned level, bool announced, unsigned restarts,
                                            const char* stdin_copy) {
  std::vector<std::string> result;
  const size_t copy_name_length = std::strlen(stdin_copy_variable);
  std::string restarts_text = "MAKE_RESTARTS=" + std::string(announced ? "-" : "") + std::to_string(restarts);
  bool restarts_seen = false;
  for (; *env != nullptr; ++env) {
    if (std::strncmp(*env, "MAKELEVEL=", 10) == 0) {
      result.push_back("MAKELEVEL=" + std::to_string(level));
    } else if (std::strncmp(*env, "MAKE_RESTARTS=", 14) == 0) {
      result.push_back(restarts_text);
      restarts_seen = true;
    } else if (std::strncmp(*env, stdin_copy_variable, copy_name_length) == 0 &&
               (*env)[copy_name_length] == '=') {
      continue;  // replaced below
    } else {
      result.emplace_back(*env);
    }
  }
  if (!restarts_seen) result.push_back(restarts_text);
  // The new run reads the copy as an ordinary -f file; this tells it that the
  // file is a temporary copy that the last run of the chain removes.
  if (stdin_copy != nullptr) result.push_back(std::string(stdin_copy_variable) + "=" + stdin_copy);
  return result;
}

void reexecute(int argc, char** argv) {
  // A makefile that is remade on every run (a rule that always changes it)
  // would restart the program forever.
  if (run::restart_count >= max_restarts) {
    run::msg_fatal(nullptr, "Makefiles still remade after %u restarts; giving up", max_restarts);
  }
  graph::remove_intermediate_files(false);
  if (run::settings.print_data_base) dump_data_base();
  exec::jobserver_cleanup(0);
  exec::keep_pool_for_reexec();

  std::vector<std::string> arguments =
      reexec_arguments(argc, argv, run::settings.makefiles, makefile_arg_origins, run::stdin_makefile_copy);
  if (run::settings.directories.count > 0) change_back_to_launch_directory();
  ++run::restart_count;
  if (run::created_slot_count != 0) run::settings.job_slot_limit = run::created_slot_count;
  if (run::settings.debug_mask & run::debug_basic) {
    std::printf("Re-executing[%u]:", run::restart_count);
    for (const std::string& argument : arguments) std::printf(" %s", argument.c_str());
    std::printf("\n");
  }
  std::vector<std::string> environment = reexec_environment(platform::environment_vector(), run::nesting_level,
                                                            run::directory_announced, run::restart_count,
                                                            run::stdin_makefile_copy);
  std::vector<char*> new_argv = pointer_vector(arguments);
  std::vector<char*> new_env = pointer_vector(environment);
  exec::run_and_exit(new_argv.data(), new_env.data());
}

}  // namespace driver
