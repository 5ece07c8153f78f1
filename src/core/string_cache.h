// Interned, immutable strings packed into large blocks; one address per text,
// kept for the whole run.
#pragma once

#include <cstddef>
#include <cstdio>

namespace core {

// Sets the cache up; called at start-up before any other operation (a second
// call does nothing).
void init_string_cache();
// Address of the stored copy of `text` (equal texts give equal addresses).
const char* intern_string(const char* text);
// Address of the stored copy of the first `n` bytes of `text`.
const char* intern_string_len(const char* text, size_t n);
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
// reset_string_cache_for_tests, then frees every block dropped so far: for a
// caller that holds no interned name any more (the fuzz targets between
// inputs), so that a long run does not keep every input's names.
void release_string_cache_for_tests();

}  // namespace core
