// Makefiles read from standard input ("-f -"): standard input is copied to a
// temporary file read like any other makefile.  The copy is removed after the
// makefile stage or by whatever ends the run earlier; a re-executed run inherits it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "graph/file_table.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"

namespace driver {

namespace {

std::string temp_template() {
  const char* dir = nullptr;
  static const char* const variables[] = {"TMPDIR", "TEMP", "TMP"};
  for (const char* name : variables) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      dir = value;
      break;
    }
  }
  std::string text = dir != nullptr ? dir : platform::default_temp_directory();
  if (text.empty() || !platform::is_dir_separator(text.back())) text += '/';
  return text + "QrXXXXXX";
}

// Copies all of standard input; a failed read or write or close is fatal, so a
// truncated makefile is never read as if it were whole.
void copy_standard_input(FILE* out) {
  char block[2048];
  for (;;) {
    size_t count = std::fread(block, 1, sizeof block, stdin);
    if (count > 0 && std::fwrite(block, 1, count, out) != count)
      run::msg_fatal_perror("fwrite (temporary file)");
    if (count < sizeof block) break;
  }
  if (std::ferror(stdin)) run::msg_fatal_perror("fread (standard input)");
  if (std::fclose(out) != 0) run::msg_fatal_perror("fclose (temporary file)");
}

bool listed(const run::text_list& list, const char* name) {
  for (unsigned i = 0; i < list.count; ++i) {
    if (std::strcmp(list.items[i], name) == 0) return true;
  }
  return false;
}

// A re-executed run removes the copy its first run made, once it is done with
// it.  Only a name that this run was also given with -f and with -o (as a
// re-execution passes it) is taken, so the variable alone can never make the
// program delete some unrelated file.
void adopt_inherited_copy() {
  if (inherited_stdin_copy == nullptr || run::restart_count == 0 || run::stdin_makefile_copy != nullptr) return;
  if (listed(run::settings.makefiles, inherited_stdin_copy) &&
      listed(run::settings.old_files, inherited_stdin_copy)) {
    run::stdin_makefile_copy = core::strdup_or_die(inherited_stdin_copy);
  }
}

}  // namespace

const char* const stdin_copy_variable = "QORMAKE_STDIN_COPY";
const char* inherited_stdin_copy = nullptr;

void copy_stdin_makefiles() {
  adopt_inherited_copy();
  for (unsigned i = 0; i < run::settings.makefiles.count; ++i) {
    if (std::strcmp(run::settings.makefiles.items[i], "-") != 0) continue;
    if (run::stdin_makefile_copy != nullptr)
      run::msg_fatal(nullptr, "Makefile from standard input specified twice");
    std::string name_template = temp_template();
    FILE* out = run::create_temp_from_template(&run::stdin_makefile_copy, name_template.c_str());
    if (out == nullptr) run::msg_fatal_perror("fopen (temporary file)");
    copy_standard_input(out);

    const char* name = core::intern_string(run::stdin_makefile_copy);
    run::settings.makefiles.items[i] = name;
    graph::file_node* file = graph::file_add(name);
    file->was_updated = true;
    file->remake_status = graph::status_success;
    file->command_state = graph::state_finished;
    file->is_intermediate = false;
    file->missing_ok = false;
  }
}

void remove_stdin_makefile_copy() {
  char* copy = run::stdin_makefile_copy;
  if (copy == nullptr) return;
  // Removed before it is forgotten: an interrupt in between removes it again,
  // which is harmless, whereas the other order could leave it behind.
  int rc = platform::remove_file(copy);
  run::stdin_makefile_copy = nullptr;
  if (rc != 0 && errno != ENOENT) run::msg_perror("unlink (temporary file): ", copy);
  std::free(copy);
}

}  // namespace driver
