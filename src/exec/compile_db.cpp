// Collecting compile commands and writing them out.  Entries are kept in
// memory and written once per process (at the end, before a re-execution, or
// on an interrupt): rewriting the whole file for every command would cost
// time quadratic in the number of sources.
#include "exec/compile_db.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exec/compile_db_json_internal.h"
#include "exec/compile_db_match_internal.h"
#include "platform/file_rewrite.h"
#include "platform/paths.h"
#include "platform/working_dir.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace exec {

namespace {

constexpr const char* variable_name = "QORMAKE_COMPILE_COMMANDS";

std::string database_path;
std::string working_directory;  // read at the first command
std::vector<compile_entry> collected;

// Whether `program` is the value of $(CC) or $(CXX) for the file; the
// expansions happen only for commands already shaped like a compile.
bool names_compiler_variable(const std::string& program, graph::file_node* file) {
  bool saved = run::settings.warn_undefined;
  run::settings.warn_undefined = false;
  bool found = false;
  for (const char* reference : {"$(CC)", "$(CXX)"}) {
    char* value = vars::expand_alloc(reference, file);
    found = found || is_compiler_value(program, value);
    std::free(value);
  }
  run::settings.warn_undefined = saved;
  return found;
}

void consider(const std::vector<std::string>& words, const std::string& directory, graph::file_node* file) {
  compile_entry entry;
  if (words.empty() || directory.empty() || !read_compile_shape(words, &entry)) return;
  if (!is_compiler_name(words[0]) && !names_compiler_variable(words[0], file)) return;
  entry.directory = directory;
  collected.push_back(std::move(entry));
}

}  // namespace

void setup_compile_db() {
  vars::var_record* record =
      vars::lookup_var_in_set(variable_name, std::strlen(variable_name), &vars::global_set);
  if (record == nullptr || record->origin != vars::origin_environment || record->value[0] == '\0') return;
  database_path = platform::absolute_path(record->value);
  if (database_path.empty() || database_path == record->value) return;
  record = vars::define_var(variable_name, std::strlen(variable_name), database_path.c_str(),
                            vars::origin_environment, true, nullptr, nullptr);
  record->export_setting = vars::export_yes;
}

void record_compile_commands(char* const* argv, const char* text, graph::file_node* file) {
  if (database_path.empty()) return;
  if (working_directory.empty() && !platform::read_working_directory(&working_directory)) return;
  const char* script = argv[0][0] == '\0' ? text : shell_script_of(argv);
  if (script != nullptr) {
    for (const shell_command& command : split_shell_script(script, working_directory)) {
      consider(command.words, command.directory, file);
    }
    return;
  }
  std::vector<std::string> words;
  for (char* const* arg = argv; *arg != nullptr; ++arg) words.emplace_back(*arg);
  consider(words, working_directory, file);
}

void write_compile_db() {
  if (database_path.empty() || collected.empty()) return;
  std::vector<compile_entry> entries = std::move(collected);
  collected.clear();
  const char* path = database_path.c_str();
  int lock = platform::acquire_rewrite_lock(path);
  if (lock < 0) {
    run::msg_perror("QORMAKE_COMPILE_COMMANDS: ", path);
    return;
  }
  std::string existing;
  std::string merged;
  if (!platform::read_locked_file(path, lock, &existing)) {
    run::msg_perror("QORMAKE_COMPILE_COMMANDS: ", path);
  } else if (!merge_database(existing, entries, &merged)) {
    // Whatever the file holds, it is not ours to overwrite.
    run::msg_error(nullptr,
                   "QORMAKE_COMPILE_COMMANDS: %s: not a JSON array of compile commands; left unchanged", path);
  } else if (!platform::replace_file(path, merged)) {
    run::msg_perror("QORMAKE_COMPILE_COMMANDS: ", path);
  }
  platform::release_rewrite_lock(lock);
}

}  // namespace exec
