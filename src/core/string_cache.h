// Interned, immutable strings packed into large blocks; one address per text,
// kept for the whole run.
#pragma once

#include <cstddef>

namespace core {

// Sets the cache up; called once at start-up before any other operation.
void init_string_cache();
// Address of the stored copy of `text` (equal texts give equal addresses).
const char* intern_string(const char* text);
// Address of the stored copy of the first `n` bytes of `text`.
const char* intern_string_len(const char* text, size_t n);
// True when `address` lies inside the used part of a cache block.
bool is_interned(const void* address);
// Writes the cache statistics of -p to standard output, each line led by `prefix`.
void print_string_cache_stats(const char* prefix);

}  // namespace core
