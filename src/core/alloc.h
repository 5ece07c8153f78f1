// Allocation helpers: running out of memory ends the program with
// "virtual memory exhausted" and status 2, never a null return.
#pragma once

#include <cstddef>

namespace core {

// Allocates `size` bytes (1 when 0 is asked).
void* alloc_or_die(size_t size);
// Allocates `size` zero-filled bytes (1 when 0 is asked).
void* zalloc_or_die(size_t size);
// Resizes `block` (allocates when null).
void* realloc_or_die(void* block, size_t size);
// Heap copy of `text`, owned by the caller (free with std::free).
char* strdup_or_die(const char* text);
// Heap copy of the first `n` bytes of `text`, NUL-terminated.
char* strndup_or_die(const char* text, size_t n);
// Makes `report` the way exhausted memory ends the program (the message
// routines live above this room); until then a plain line on standard error
// and status 2.
void set_exhaustion_handler(void (*report)());
// Installs the new-handler that reports exhausted memory the same way.
void install_new_handler();

}  // namespace core
