// State shared by the files of the variables module but not by its users:
// the pattern-list tail index and the .VARIABLES rebuild count.
#pragma once

#include <cstdint>

#include "vars/variables.h"

namespace vars {

enum : unsigned { pattern_tail_slots = 256 };

// For each pattern length below 256, the last pattern entry of that length.
extern pattern_assignment* pattern_tail[pattern_tail_slots];
// Records in global_set when .VARIABLES was last rebuilt (max: never).
extern uint32_t variable_list_count;

// Applies the entries matching the file's name to a new pattern scope of the
// file (file->pattern_vars); marks the file searched.
void apply_pattern_assignments(graph::file_node* file);
// Empties the pattern list and its tail index, releasing the entries.
void reset_pattern_assignments();

// A key record for a lookup: only the name fields are filled, nothing is copied.
inline var_record lookup_key(const char* name, size_t length) {
  var_record key;
  key.name = const_cast<char*>(name);
  key.name_length = length;
  return key;
}

}  // namespace vars
