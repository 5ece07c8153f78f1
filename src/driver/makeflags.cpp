// MFLAGS and MAKEFLAGS from the current switch values, so that recursive
// invocations receive the same switches.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/options.h"
#include "exec/jobserver.h"
#include "driver/switch_table.h"
#include "read/posix_mode.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace driver {

namespace {

// One switch to write.  An empty argument (bare -j) still counts as an
// argument: it keeps the letter out of the leading group.
struct flag_entry {
  const switch_spec* row;
  std::string argument;
  bool has_argument;
};

void add_list_entries(std::vector<flag_entry>* entries, const switch_spec& row) {
  const run::text_list* list = static_cast<const run::text_list*>(row.target_var);
  for (unsigned i = 0; i < list->count; ++i) entries->push_back({&row, list->items[i], true});
}

// The entries of one taking-part row, in the order they are written.
void add_entries(std::vector<flag_entry>* entries, const switch_spec& row, bool all) {
  char number[64];
  switch (row.kind) {
    case kind_flag:
    case kind_flag_off: {
      const bool value = *static_cast<const bool*>(row.target_var);
      const bool in_effect = row.kind == kind_flag ? value : !value;
      const bool is_default = row.default_value != nullptr &&
                              value == *static_cast<const bool*>(row.default_value);
      if (in_effect && !is_default) entries->push_back({&row, std::string(), false});
      return;
    }
    case kind_string: {
      const char* text = *static_cast<char* const*>(row.target_var);
      if (all && text != nullptr) entries->push_back({&row, text, true});
      return;
    }
    case kind_string_list:
    case kind_file_list:
      if (all) add_list_entries(entries, row);
      return;
    case kind_positive_int: {
      const unsigned value = *static_cast<const unsigned*>(row.target_var);
      if (!all || (row.default_value != nullptr && value == *static_cast<const unsigned*>(row.default_value)))
        return;
      if (value == *static_cast<const unsigned*>(row.no_arg_value)) {
        entries->push_back({&row, std::string(), true});
      } else {
        std::snprintf(number, sizeof number, "%u", value);
        entries->push_back({&row, number, true});
      }
      return;
    }
    case kind_floating: {
      const double value = *static_cast<const double*>(row.target_var);
      if (!all || (row.default_value != nullptr && value == *static_cast<const double*>(row.default_value)))
        return;
      if (value == *static_cast<const double*>(row.no_arg_value)) {
        entries->push_back({&row, std::string(), true});
      } else {
        std::snprintf(number, sizeof number, "%g", value);
        entries->push_back({&row, number, true});
      }
      return;
    }
    case kind_ignored:
      return;
  }
}

// The pool every child may join, in the form other programs that share job
// slots read (recursive lines get the descriptor form as they start).
void add_pool_entry(std::vector<flag_entry>* entries, const switch_spec& row) {
  const char* text = exec::jobserver_auth_text();
  if (*text != '\0') entries->push_back({&row, text, true});
}

// `$` doubled for the makefile reading MAKEFLAGS; blanks and backslashes
// escaped for the word splitting of decode_env_switches.
void append_quoted(std::string* text, const std::string& argument) {
  for (const char c : argument) {
    if (c == '$') {
      *text += '$';
    } else if (c == ' ' || c == '\t' || c == '\\') {
      *text += '\\';
    }
    *text += c;
  }
}

// "-" with the grouped letters, then each other entry on its own.
std::string write_entries(const std::vector<flag_entry>& entries) {
  std::string text = "-";
  size_t i = 0;
  for (; i < entries.size() && !entries[i].has_argument && entries[i].row->short_code < 128; ++i) {
    text += static_cast<char>(entries[i].row->short_code);
  }
  for (; i < entries.size(); ++i) {
    const switch_spec& row = *entries[i].row;
    const bool long_only = row.short_code >= 128;
    if (long_only) {
      text += " --";
      text += row.long_name;
    } else {
      text += " -";
      text += static_cast<char>(row.short_code);
    }
    if (entries[i].argument.empty()) continue;
    if (long_only) text += '=';
    append_quoted(&text, entries[i].argument);
  }
  return text;
}

}  // namespace

vars::var_record* build_makeflags(bool all, bool for_makefiles) {
  std::vector<flag_entry> entries;
  for (const switch_spec& row : switch_table) {
    if (row.target_var == &run::settings.jobserver_auth) {
      if (all) add_pool_entry(&entries, row);
      continue;
    }
    if ((row.env_bits & to_env) == 0) continue;
    if (for_makefiles && (row.env_bits & not_for_makefiles) != 0) continue;
    add_entries(&entries, row, all);
  }

  std::string text = entries.empty() ? std::string() : write_entries(entries);
  const char* mflags = text.c_str();
  if (text.compare(0, 2, "- ") == 0) mflags += 2;
  vars::define_var("MFLAGS", 6, mflags, vars::origin_environment, true, nullptr, nullptr);

  if (run::settings.eval_texts.count != 0) text += " $(-*-eval-flags-*-)";
  if (all && run::command_line_assignments != nullptr) {
    text += " -- ";
    text += reader::posix_mode ? "$(-*-command-variables-*-)" : "$(MAKEOVERRIDES)";
  }
  const char* makeflags = text.c_str();
  if (!entries.empty()) ++makeflags;
  const vars::var_origin origin = run::settings.env_overrides ? vars::origin_env_override : vars::origin_file;
  return vars::define_var("MAKEFLAGS", 9, makeflags, origin, true, nullptr, nullptr);
}

}  // namespace driver
