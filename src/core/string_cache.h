// Interned, immutable strings packed into large blocks; one address per text,
// kept for the whole run.
#pragma once

#include <cstddef>
#include <cstdio>

#include "core/hash_table.h"

namespace core {

// Sets the cache up; called at start-up before any other operation (a second
// call does nothing).
void init_string_cache();
// Address of the stored copy of `text` (equal texts give equal addresses).
const char* intern_string(const char* text);
// Address of the stored copy of the first `n` bytes of `text`.
const char* intern_string_len(const char* text, size_t n);
// When `text` is one of the strings interned last (by address), true with
// the hashes its interning computed (string_hash_primary, and the step when
// the probe needed it): a table keyed by interned names with the same hash
// pair takes them instead of hashing the name again.
bool recent_intern_hashes(const char* text, ht_key_hashes* hashes);
// True when `address` lies inside the used part of a cache block.
bool is_interned(const void* address);
// Writes the cache statistics of -p to standard output, each line led by `prefix`.
void print_string_cache_stats(const char* prefix);
// The same report written to `stream`.
void print_string_cache_stats_to(FILE* stream, const char* prefix);
// Empties the cache and its counts for a test's fresh start; blocks stay
// allocated (addresses handed out before still point at their text) but no
// longer count as interned.
void reset_string_cache_for_tests();
// reset_string_cache_for_tests, then forgets every block dropped so far: for
// a caller that holds no interned name any more (the fuzz targets between
// inputs).  The blocks live in the run-long arena: they are given back with
// it (release_arena_for_tests), and nothing here points at them any more.
void release_string_cache_for_tests();

}  // namespace core
