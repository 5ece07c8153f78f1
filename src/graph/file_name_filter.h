// A summary of the names entered in the file table, by directory, for
// implicit search: whether some name in a directory may begin or end with a
// given character or pair of characters, and whether the directory holds any
// name at all.  It can say "may" wrongly (two keys share a bit), never "no"
// wrongly, so a "no" spares looking the full name up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace graph {

// What a question is about: the first or last character of a name's last
// component, its first or last two, or any name at all in the directory.
enum class name_end : unsigned { first = 1, last = 2, first_two = 3, last_two = 4, any = 5 };
// Which names a question is asked among: all, or those whose last component
// does not begin with "." (a name made from a stem that does not either
// cannot be one of the others).
enum class name_set : unsigned { all = 0, undotted = 8 };

// Records `name` (as the file table keys it); called for every key entered.
void note_file_name(const char* name);
// Moves each time a name sets a bit that was clear: an answer "no" given
// before may be "may" now.  Caches built on "no" answers compare it.
extern uint64_t file_name_filter_changes;
// Forgets every name (the file table starts afresh).
void reset_file_name_filter();
// The hash of the empty directory text ("no directory part").
constexpr uint32_t empty_dir_hash = 2166136261u;
// The hash of a directory text (with its final separator) carried on by
// `length` more characters of `text`; start from empty_dir_hash.
uint32_t extend_dir_hash(uint32_t hash, const char* text, size_t length);
// False when no recorded name in the directory hashed `dir_hash` has `c` at
// `end` (first or last) of its last component.
bool may_hold_name(uint32_t dir_hash, name_end end, unsigned char c, name_set among = name_set::all);
// False when no recorded name in the directory has `a` then `b` at `end`
// (first_two or last_two) of its last component.
bool may_hold_pair(uint32_t dir_hash, name_end end, unsigned char a, unsigned char b,
                   name_set among = name_set::all);
// False when no name at all was recorded in the directory.
bool may_hold_any(uint32_t dir_hash, name_set among = name_set::all);

}  // namespace graph
