// The 36 switch rows and the nine long-name aliases.  The row order is the
// order in which build_makeflags writes the switches.
#include "driver/switch_table.h"

#include <string>
#include <vector>

#include "run/settings.h"
#include "driver/options.h"

namespace driver {

namespace {

// The table ties each option to the run::settings member it changes, and the parser tables are
// generated from it. The scanner returns a code, find_switch turns that into a row, and the row's
// kind tells the decoder how to write through target_var. The constants here are referenced by
// untyped pointers in the rows, so their types must match what each kind expects. Both parser
// tables are built on first use and then stay unchanged for the life of the process.
constexpr bool keep_going_default = false;
constexpr unsigned jobs_no_arg = 0;  // -j without a number: no limit
// Differs from jobs_no_arg, so a bare -j (0) is told apart from the default and gets written to
// MAKEFLAGS, while -j1 is not.
constexpr unsigned jobs_default = 1;
constexpr double load_no_arg = -1.0;  // -l without a number: no load limit
// Equal to load_no_arg: "-l4 -l" ends at -1.0 again, which counts as the default and is not
// written.
constexpr double load_default = -1.0;

constexpr unsigned env_both = from_env | to_env;
// Used by -n, -q and -t; these are read from MAKEFLAGS like the others, but can be left out when
// it is rebuilt.
constexpr unsigned env_run_only = from_env | to_env | not_for_makefiles;

}  // namespace

// A new row needs switch_count raised as well, and a code of its own, since find_switch stops at
// the first match. With fewer rows than switch_count, the rest would be filled with defaults: code
// 0, kind_flag and a null target. For rows that take an argument, a null no_arg_value makes that
// argument required.
const switch_spec switch_table[switch_count] = {
    {'b', kind_ignored, nullptr, 0, nullptr, nullptr, nullptr},
    {'B', kind_flag, &run::settings.always_make, env_both, nullptr, nullptr, "always-make"},
    {'d', kind_flag, &run::settings.debug_all, env_both, nullptr, nullptr, nullptr},
    {'D', kind_flag, &run::settings.suspend, env_both, nullptr, nullptr, "suspend-for-debug"},
    {'e', kind_flag, &run::settings.env_overrides, env_both, nullptr, nullptr, "environment-overrides"},
    {'h', kind_flag, &run::settings.help, 0, nullptr, nullptr, "help"},
    {'i', kind_flag, &run::settings.ignore_errors, env_both, nullptr, nullptr, "ignore-errors"},
    {'k', kind_flag, &run::settings.keep_going, env_both, nullptr, &keep_going_default, "keep-going"},
    {'L', kind_flag, &run::settings.check_symlinks, env_both, nullptr, nullptr, "check-symlink-times"},
    {'m', kind_ignored, nullptr, 0, nullptr, nullptr, nullptr},
    {'n', kind_flag, &run::settings.just_print, env_run_only, nullptr, nullptr, "just-print"},
    {'p', kind_flag, &run::settings.print_data_base, env_both, nullptr, nullptr, "print-data-base"},
    {'q', kind_flag, &run::settings.question, env_run_only, nullptr, nullptr, "question"},
    {'r', kind_flag, &run::settings.no_builtin_rules, env_both, nullptr, nullptr, "no-builtin-rules"},
    {'R', kind_flag, &run::settings.no_builtin_variables, env_both, nullptr, nullptr, "no-builtin-variables"},
    {'s', kind_flag, &run::settings.silent, env_both, nullptr, nullptr, "silent"},
    {'S', kind_flag_off, &run::settings.keep_going, env_both, nullptr, &keep_going_default, "no-keep-going"},
    {'t', kind_flag, &run::settings.touch, env_run_only, nullptr, nullptr, "touch"},
    {'v', kind_flag, &run::settings.version, env_both, nullptr, nullptr, "version"},
    {'w', kind_flag, &run::settings.print_directory, env_both, nullptr, nullptr, "print-directory"},
    {'C', kind_file_list, &run::settings.directories, 0, nullptr, nullptr, "directory"},
    {'f', kind_file_list, &run::settings.makefiles, 0, nullptr, nullptr, "file"},
    {'I', kind_file_list, &run::settings.include_dirs, env_both, nullptr, nullptr, "include-dir"},
    {'j', kind_positive_int, &run::settings.job_slot_limit, env_both, &jobs_no_arg, &jobs_default, "jobs"},
    {'l', kind_floating, &run::settings.max_load, env_both, &load_no_arg, &load_default, "load-average"},
    {'o', kind_file_list, &run::settings.old_files, 0, nullptr, nullptr, "old-file"},
    {'O', kind_string, &run::settings.sync_text, env_both, "target", nullptr, "output-sync"},
    {'W', kind_file_list, &run::settings.new_files, 0, nullptr, nullptr, "what-if"},
    {128, kind_string_list, &run::settings.debug_words, env_both, "basic", nullptr, "debug"},
    {129, kind_string, &run::settings.jobserver_name, env_both, nullptr, nullptr, "jobserver-fds"},
    {130, kind_flag, &run::settings.trace, env_both, nullptr, nullptr, "trace"},
    {131, kind_flag, &run::settings.no_print_directory, env_both, nullptr, nullptr, "no-print-directory"},
    {132, kind_flag, &run::settings.warn_undefined, env_both, nullptr, nullptr, "warn-undefined-variables"},
    {133, kind_string_list, &run::settings.eval_texts, from_env, nullptr, nullptr, "eval"},
    {134, kind_string, &run::settings.sync_mutex, env_both, nullptr, nullptr, "sync-mutex"},
    // Read only: build_makeflags writes what children may use.
    {135, kind_string, &run::settings.jobserver_auth, from_env, nullptr, nullptr, "jobserver-auth"},
};

namespace {

// An alias returns the code of its main row, so the decoder cannot tell --quiet from --silent. Its
// argument mode is not derived and must agree with that row: max-load is optional because -l has a
// no_arg_value.
constexpr long_option alias_table[] = {
    {"quiet", arg_none, 's'},          {"stop", arg_none, 'S'},           {"new-file", arg_required, 'W'},
    {"assume-new", arg_required, 'W'}, {"assume-old", arg_required, 'o'}, {"max-load", arg_optional, 'l'},
    {"dry-run", arg_none, 'n'},        {"recon", arg_none, 'n'},          {"makefile", arg_required, 'f'},
};

// Decides by exclusion, so a newly added kind counts as taking an argument unless it is listed
// here.
bool takes_argument(const switch_spec& row) {
  return row.kind != kind_flag && row.kind != kind_flag_off && row.kind != kind_ignored;
}

}  // namespace

// Rows must not use 1 or '?', which next_option returns for a non-option argument and for an
// error.
const switch_spec* find_switch(int code) {
  for (const switch_spec& row : switch_table) {
    if (row.short_code == code) return &row;
  }
  return nullptr;
}

const char* short_option_text() {
  // The static string keeps the returned pointer valid after the call.
  static const std::string text = [] {
    std::string built = "-";
    for (const switch_spec& row : switch_table) {
      // Long-only codes would not survive as letters; those options are reached through
      // long_option_table alone.
      if (row.short_code >= 128) continue;
      built += static_cast<char>(row.short_code);
      if (!takes_argument(row)) continue;
      built += ':';
      // The second colon marks the argument as optional: -C gives "C:", -j gives "j::" and -k just
      // "k".
      if (row.no_arg_value != nullptr) built += ':';
    }
    return built;
  }();
  return text.c_str();
}

const long_option* long_option_table() {
  static const std::vector<long_option> table = [] {
    std::vector<long_option> built;
    for (const switch_spec& row : switch_table) {
      option_arg mode = arg_none;
      if (takes_argument(row)) mode = row.no_arg_value != nullptr ? arg_optional : arg_required;
      // Rows such as -b and -d have no long name and get an empty one; a null name here would read
      // as the end of the table.
      built.push_back({row.long_name != nullptr ? row.long_name : "", mode, row.short_code});
    }
    built.insert(built.end(), std::begin(alias_table), std::end(alias_table));
    // A default entry has a null name, which ends the table; it must stay last, after the aliases.
    built.push_back({});
    return built;
  }();
  // The vector is static and not changed after it is built, so this pointer remains valid.
  return table.data();
}

}  // namespace driver
