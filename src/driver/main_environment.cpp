// Import of the process environment as variables, and the numbers that a
// parent passes down through it (MAKELEVEL, MAKE_RESTARTS).
#include <climits>
#include <cstring>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/number_parse.h"
#include "core/text.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "run/output.h"
#include "run/run_state.h"
#include "vars/variables.h"

namespace driver {

namespace {

vars::var_record* define_from_environment(const char* name, size_t length, const char* value) {
  return vars::define_var(name, length, value, vars::origin_environment, true, nullptr, nullptr);
}

}  // namespace

unsigned parse_level_number(const char* text) {
  // As atoi reads it (leading white space, one '+'), but a value too large
  // for an int saturates instead of overflowing.
  while (core::is_space(*text)) ++text;
  if (*text == '+') ++text;
  return core::parse_decimal_saturating(text, INT_MAX, nullptr);
}

void import_environment(char* const* env) {
  bool exact_path_seen = false;
  const char* other_path_value = nullptr;
  for (; *env != nullptr; ++env) {
    const char* entry = *env;
    const char* equals = entry;
    while (*equals != '\0' && !core::char_is(*equals, core::cc_equals)) ++equals;
    if (*equals == '\0') continue;
    size_t length = static_cast<size_t>(equals - entry);
    const char* value = equals + 1;

    // The makefile sees the search path under the one name PATH, whatever
    // letter case the environment used.
    if (!exact_path_seen && std::strncmp(entry, "PATH=", 5) == 0) {
      exact_path_seen = true;
    } else if (length == 4 && core::compare_ci_prefix(entry, "Path=", 5) == 0) {
      if (other_path_value == nullptr) other_path_value = value;
      continue;
    }

    if (length == std::strlen(stdin_copy_variable) && std::strncmp(entry, stdin_copy_variable, length) == 0) {
      if (inherited_stdin_copy == nullptr) inherited_stdin_copy = core::strdup_or_die(value);
      continue;
    }

    bool is_restarts = length == 13 && std::strncmp(entry, "MAKE_RESTARTS", 13) == 0;
    if (is_restarts) {
      // A leading '-' says the parent already printed the Entering line.
      if (*value == '-') {
        run::directory_announced = true;
        ++value;
      }
      run::restart_count = parse_level_number(value);
    }
    vars::var_record* record = define_from_environment(entry, length, value);
    if (is_restarts) {
      record->export_setting = vars::export_no;
    } else if (length == 5 && std::strncmp(entry, "SHELL", 5) == 0) {
      record->export_setting = vars::export_no;
      vars::env_shell_record.name = core::strdup_or_die("SHELL");
      vars::env_shell_record.name_length = 5;
      vars::env_shell_record.value = core::strdup_or_die(value);
    } else {
      record->export_setting = vars::export_yes;
    }
  }
  if (!exact_path_seen) {
    define_from_environment("PATH", 4, other_path_value != nullptr ? other_path_value : "")->export_setting =
        vars::export_yes;
  }
}

void set_nesting_level() {
  const vars::var_record* level = vars::lookup_var("MAKELEVEL", 9);
  run::nesting_level = 0;
  if (level != nullptr && level->value[0] != '\0' && level->value[0] != '-') {
    run::nesting_level = parse_level_number(level->value);
  }
}

}  // namespace driver
