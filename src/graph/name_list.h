// Splitting text into lists of file names: backslash quoting, archive-member
// groups lib(a b), "./" stripping, tilde expansion and wildcards.
#pragma once

#include <cstddef>
#include <cstdint>

namespace graph {

enum : unsigned {
  names_no_strip = 1,       // keep a leading "./"
  names_no_archive = 2,     // no archive-member syntax
  names_no_glob = 4,        // no wildcard or tilde expansion, no member split
  names_existing_only = 8,  // keep only names that wildcard expansion finds
  names_no_intern = 16,     // heap copies (std::free) instead of interned names
};

// Makes one zero-filled entry record, allocated the way its type's `new` does.
using entry_maker = void* (*)();

// Splits the text at *cursor into names up to the first unquoted character of
// `stop_classes` (core::cc_* bits; the end of text always stops), leaving
// *cursor there.  Each entry is a record made by `make_entry` whose first two
// fields are the next entry and the name, `prefix` (may be null) put before
// each name.  Returns the first entry in order, or null when no names came.
// The text is modified: quoting backslashes are halved in place (and each
// name is ended in place while it is expanded, then the text restored).
void* parse_name_list(char** cursor, entry_maker make_entry, uint16_t stop_classes, const char* prefix,
                      unsigned flags);

// parse_name_list for a record type whose first fields are `next` and `name`
// (graph::prereq and the like); entries are made with `new Entry()`, so a
// list is released with delete.
template <class Entry>
Entry* parse_name_list_of(char** cursor, uint16_t stop_classes, const char* prefix, unsigned flags) {
  static_assert(offsetof(Entry, next) == 0 && offsetof(Entry, name) == sizeof(void*));
  entry_maker make_entry = []() -> void* { return new Entry(); };
  return static_cast<Entry*>(parse_name_list(cursor, make_entry, stop_classes, prefix, flags));
}

}  // namespace graph
