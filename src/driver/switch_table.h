// The switch table: one row per option, in the order MAKEFLAGS lists them,
// and the parser tables (short-option text, long names) derived from it.
#pragma once

#include "driver/option_parser.h"
#include "run/settings.h"

namespace driver {

enum switch_kind {
  kind_flag = 0,          // sets its bool
  kind_flag_off = 1,      // clears its bool
  kind_string = 2,        // one text; the last one given wins
  kind_string_list = 3,   // each occurrence appends a copy to a run::text_list
  kind_file_list = 4,     // like string_list, through command_line_file
  kind_positive_int = 5,  // unsigned of at least 1
  kind_floating = 6,      // double
  kind_ignored = 7,
};

enum : unsigned {
  from_env = 1,           // honoured when decoded from MAKEFLAGS
  to_env = 2,             // written into MAKEFLAGS
  not_for_makefiles = 4,  // left out of MAKEFLAGS while makefiles are remade
};

// The target and the two values are typed by `kind`: bool for flags, char* for
// strings, text_list for lists, unsigned for positive_int, double for floating
// (the value pointers then point at a const bool, unsigned or double constant
// respectively; for strings they point at the text itself).
struct switch_spec {
  int short_code = 0;  // the letter; 128 and up for long-only rows
  switch_kind kind = kind_flag;
  void* target_var = nullptr;
  unsigned env_bits = 0;
  const void* no_arg_value = nullptr;   // present: the argument is optional
  const void* default_value = nullptr;  // a value equal to it is not written
  const char* long_name = nullptr;
};

inline constexpr unsigned switch_count = 36;
extern const switch_spec switch_table[switch_count];

// The row whose short_code is `code`, or null.
const switch_spec* find_switch(int code);
// "-bBdDehikLmnpqrRsStvwC:f:I:j::l::o:O::W:", built once from the table.
const char* short_option_text();
// The table's long names, then the aliases, then a terminating entry (null name).
const long_option* long_option_table();

}  // namespace driver
