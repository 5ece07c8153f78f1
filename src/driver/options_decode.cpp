// decode_switches: walks an argument vector with the option scanner and
// applies each switch row, or hands non-switch arguments on.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/number_parse.h"
#include "driver/driver.h"
#include "driver/options.h"
#include "driver/options_derived.h"
#include "driver/switch_table.h"
#include "run/exit.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"

namespace driver {

namespace {

// One decoding: the vector, the scanner state and whether the row applies.
struct decode_step {
  int argc;
  const char* const* argv;
  option_scan* scan;
  bool apply;
};

// Empty text passes too, so an empty element after -j is taken as its argument.
bool all_digits(const char* text) {
  for (; *text != '\0'; ++text) {
    if (!core::is_digit(*text)) return false;
  }
  return true;
}

// The argument of an option whose number may stand in the next element:
// "-j 8" and "-l 2.5" are read like "-j8" and "-l2.5".
const char* numeric_argument(const decode_step& step, bool floating) {
  option_scan* scan = step.scan;
  // An attached argument wins over the next element, and nothing is read past the end of the
  // vector.
  if (scan->argument != nullptr || scan->next_index >= step.argc) return scan->argument;
  const char* next = step.argv[scan->next_index];
  // -j takes the next element only if it is digits throughout: "-j 8" uses 8, while "-j 8x" leaves
  // 8x to be handled as a goal. -l looks at the first character alone, so "-l .5" is accepted.
  const bool takes = floating ? (core::is_digit(next[0]) || next[0] == '.') : all_digits(next);
  if (!takes) return nullptr;
  // Moving the scanner on keeps it from returning the same element again as a non-option argument.
  ++scan->next_index;
  return next;
}

void report_empty_argument(const switch_spec& row) {
  // Codes from 128 up belong to long-only rows and are no printable letter, so those are reported
  // by long name.
  if (row.short_code < 128) {
    const char letter[2] = {static_cast<char>(row.short_code), '\0'};
    run::msg_error(nullptr, "the '%s%s' option requires a non-empty string argument", "-", letter);
  } else {
    run::msg_error(nullptr, "the '%s%s' option requires a non-empty string argument", "--", row.long_name);
  }
}

// String, string-list and file-list rows; false when the argument was empty.
bool apply_text(const switch_spec& row, const decode_step& step) {
  if (!step.apply) return true;
  const char* argument = step.scan->argument;
  // The argument is null only where the row makes it optional: a bare -O becomes "target" and a
  // bare --debug becomes "basic". A missing required argument has already come back as scan_error,
  // so no_arg_value is not null here.
  if (argument == nullptr) argument = static_cast<const char*>(row.no_arg_value);
  if (argument[0] == '\0') {
    report_empty_argument(row);
    return false;
  }
  if (row.kind == kind_string) {
    char** target = static_cast<char**>(row.target_var);
    // The setting owns a heap copy, so a repeated option frees the earlier text; on first use this
    // frees null, which does nothing.
    std::free(*target);
    *target = core::strdup_or_die(argument);
  } else if (row.kind == kind_string_list) {
    text_list_append(static_cast<run::text_list*>(row.target_var), core::strdup_or_die(argument));
  } else {
    // File names are interned and not owned by the list, unlike the copies in string lists;
    // reset_options_for_tests relies on this when it frees items.
    text_list_append(static_cast<run::text_list*>(row.target_var), command_line_file(argument));
    // Pushed together with the append above, so that makefile_arg_origins keeps the same indexes
    // as the makefiles list.
    if (row.target_var == &run::settings.makefiles) {
      makefile_arg_origins.push_back(
          {step.scan->argument_index, step.scan->argument_offset, step.scan->long_form});
    }
  }
  return true;
}

// Applies the row of one scanned option; false after an error in it.
bool apply_switch(const switch_spec& row, const decode_step& step) {
  switch (row.kind) {
    case kind_flag:
    case kind_flag_off:
      // -k and -S share one bool and differ only in kind, so the later of the two wins.
      if (step.apply) *static_cast<bool*>(row.target_var) = row.kind == kind_flag;
      return true;
    case kind_string:
    case kind_string_list:
    case kind_file_list:
      return apply_text(row, step);
    case kind_positive_int: {
      const char* argument = numeric_argument(step, false);
      // Tested after numeric_argument on purpose: even when the row is not applied, its number
      // must be consumed, or the 8 of "-j 8" would come back as an argument of its own.
      if (!step.apply) return true;
      unsigned* target = static_cast<unsigned*>(row.target_var);
      if (argument == nullptr) {
        *target = *static_cast<const unsigned*>(row.no_arg_value);
        return true;
      }
      // Saturating instead of overflowing: a huge count still means "many".
      const char* end = nullptr;
      const unsigned value = core::parse_decimal_saturating(argument, UINT_MAX, &end);
      // "-j0" fails on the range and "-j4x" on the leftover x. The value 0, meaning no limit, is
      // reached only by giving -j without a number.
      if (*end != '\0' || value < 1) {
        run::msg_error(nullptr, "the '-%c' option requires a positive integer argument", row.short_code);
        return false;
      }
      *target = value;
      return true;
    }
    case kind_floating: {
      const char* argument = numeric_argument(step, true);
      if (!step.apply) return true;
      *static_cast<double*>(row.target_var) =
          argument != nullptr ? std::strtod(argument, nullptr) : *static_cast<const double*>(row.no_arg_value);
      return true;
    }
    case kind_ignored:
      return true;
  }
  return true;
}

}  // namespace

// Switches and other arguments are handled in the order the scanner returns them. Errors only set
// `bad`, so the whole vector is read and several mistakes can be reported before the program ends.
void decode_switches(int argc, const char* const* argv, bool from_environment) {
  option_scan scan;
  scan.print_errors = !from_environment;
  const char* short_options = short_option_text();
  const long_option* long_options = long_option_table();
  bool bad = false;
  for (;;) {
    const int code = next_option(&scan, argc, argv, short_options, long_options, run::self_name);
    if (code == scan_end) {
      // What follows "--" bypasses the scanner, so "-- -x" hands on "-x" as an argument, not a
      // switch.
      for (int i = scan.next_index; i < argc; ++i) handle_argument(argv[i], from_environment);
      break;
    }
    if (code == scan_argument) {
      handle_argument(scan.argument, from_environment);
      continue;
    }
    const switch_spec* row = code == scan_error ? nullptr : find_switch(code);
    if (row == nullptr) {
      bad = true;
      continue;
    }
    // From the environment a row without from_env, such as -C, is still scanned but changes no
    // setting.
    const decode_step step{argc, argv, &scan, !from_environment || (row->env_bits & from_env) != 0};
    if (!from_environment && row->target_var == &run::settings.job_slot_limit) {
      run::settings.job_slots_on_command_line = true;
    }
    if (!apply_switch(*row, step)) bad = true;
  }
  if (!from_environment && (bad || run::settings.help)) {
    show_usage(bad);
    run::finish_and_exit(bad ? 2 : 0);
  }
  // Derived only after the loop, when the last -O text is known and all debug words are in the
  // list.
  derive_debug_mask();
  derive_sync_mode();
}

}  // namespace driver
