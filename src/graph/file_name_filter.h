// A summary of the names entered in the file table, by directory, for
// implicit search: whether some name in a directory may begin or end with a
// given character.  It can say "may" wrongly (two keys share a bit), never
// "no" wrongly, so a "no" spares looking the full name up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace graph {

// Which end of a name's last component a question is about.
enum class name_end : unsigned { first = 1, last = 2 };

// Records `name` (as the file table keys it); called for every key entered.
void note_file_name(const char* name);
// Forgets every name (the file table starts afresh).
void reset_file_name_filter();
// The hash of the empty directory text ("no directory part").
constexpr uint32_t empty_dir_hash = 2166136261u;
// The hash of a directory text (with its final separator) carried on by
// `length` more characters of `text`; start from empty_dir_hash.
uint32_t extend_dir_hash(uint32_t hash, const char* text, size_t length);
// False when no recorded name in the directory hashed `dir_hash` has `c`
// at `end` of its last component.
bool may_hold_name(uint32_t dir_hash, name_end end, unsigned char c);

}  // namespace graph
