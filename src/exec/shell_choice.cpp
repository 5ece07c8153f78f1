// The shell choice.  A shell is "found" when its file exists and may be
// executed; a bare name is searched along the makefile's PATH, since that is
// the PATH the recipes will run with.
#include "exec/shell_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/char_class.h"
#include "platform/default_shell.h"
#include "platform/paths.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace exec {

// Finds the shell for recipes and keeps its path and style in shared variables. A lookup accepts
// the command interpreter by name, reuses the default once shell_not_found is false, tests the
// name as given, and last walks the makefile's PATH. A failed lookup leaves the style flags as
// they were. Resetting reads the platform's answers again and looks for no file.
bool unixy = false;
bool batch_mode_shell = true;
bool shell_not_found = true;
std::string default_shell;
bool has_command_interpreter = false;

namespace {

std::string with_forward_slashes(const char* text) {
  std::string copy(text);
  for (char& c : copy) {
    if (c == '\\') c = '/';
  }
  return copy;
}

// The result points into `path`, so it lives no longer than that text; a path ending in a slash
// gives an empty string.
const char* last_component(const char* path) {
  const char* start = path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\') start = c + 1;
  }
  return start;
}

bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (core::to_lower(*a) != core::to_lower(*b)) return false;
  }
  // True only when both ended together: "cmd" against "cmd.exe" stops at NUL against '.' and
  // differs.
  return *a == *b;
}

// `debug_text` is a printf format and must hold exactly one %s, which receives the stored path.
void set_default_shell(const char* token, const char* debug_text) {
  default_shell = with_forward_slashes(token);
  if ((run::settings.debug_mask & run::debug_verbose) != 0) {
    std::printf(debug_text, default_shell.c_str());
    std::fflush(stdout);
  }
}

// The last resort when the token is not an executable as given: the first
// directory of the makefile's PATH that holds it.
bool search_makefile_path(const char* token) {
  vars::var_record* path_var = vars::lookup_var("PATH", 4);
  if (path_var == nullptr) return false;
  char* value = vars::expand_alloc(path_var->value, nullptr);
  char separator = platform::path_list_separator();
  bool found = false;
  const char* start = value;
  for (;;) {
    const char* end = std::strchr(start, separator);
    size_t length = end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start);
    std::string candidate(start, length);
    candidate += '/';
    candidate += token;
    // An empty PATH entry is skipped, since its candidate would be "/sh", a file in the root
    // directory.
    if (length > 0 && platform::is_executable_file(candidate.c_str())) {
      set_default_shell(candidate.c_str(), "find_and_set_shell() path search set default_shell = %s\n");
      found = true;
      break;
    }
    // Tested after the candidate, so the last directory, which no separator follows, is tried too.
    if (end == nullptr) break;
    start = end + 1;
  }
  std::free(value);
  return found;
}

}  // namespace

bool is_unix_shell_name(const char* program) {
  static const char* const names[] = {"sh", "bash", "ksh", "rksh", "zsh", "ash", "dash"};
  const char* base = last_component(program);
  for (const char* name : names) {
    size_t length = std::strlen(name);
    if (std::strlen(base) < length) continue;
    bool same = true;
    for (size_t at = 0; at < length && same; ++at) same = core::to_lower(base[at]) == name[at];
    // For "bash.exe", "bash" matches and the next character is '.', so it counts; "shx" matches
    // "sh" but goes on with 'x', so it does not.
    if (same && (base[length] == '\0' || base[length] == '.')) return true;
  }
  return false;
}

bool find_and_set_shell(const char* shell) {
  // Must come before the token is chosen, because a null `shell` copies this value.
  if (default_shell.empty()) default_shell = with_forward_slashes(platform::default_shell_name());
  std::string token = shell != nullptr ? std::string(shell) : default_shell;
  const char* component = last_component(token.c_str());
  if (has_command_interpreter &&
      (equal_ignoring_case(component, "cmd") || equal_ignoring_case(component, "cmd.exe"))) {
    // Accepted by name alone, with no check that the file exists.
    batch_mode_shell = true;
    unixy = false;
    set_default_shell(token.c_str(), "find_and_set_shell() setting default_shell = %s\n");
    return true;
  }
  bool found = false;
  if (!shell_not_found && (shell == nullptr || token == default_shell)) {
    found = true;
  } else if (platform::is_executable_file(token.c_str())) {
    set_default_shell(token.c_str(), "find_and_set_shell() setting default_shell = %s\n");
    found = true;
  } else {
    found = search_makefile_path(token.c_str());
  }
  // Where there is no command interpreter, every shell is Unix-style.
  if (found && !unixy &&
      (!has_command_interpreter || default_shell.find("sh") != std::string::npos ||
       default_shell.find("SH") != std::string::npos)) {
    // Once set, this stays through later lookups until the command interpreter is chosen or the
    // choice is reset.
    unixy = true;
    batch_mode_shell = false;
  }
  return found;
}

void reset_shell_choice() {
  has_command_interpreter = platform::has_command_interpreter();
  unixy = !has_command_interpreter;
  batch_mode_shell = has_command_interpreter;
  shell_not_found = true;
  default_shell = with_forward_slashes(platform::default_shell_name());
}

}  // namespace exec
