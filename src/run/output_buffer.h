// Growable text buffers for composed messages and directory lines: text is
// formatted in place and never cut, whatever size was guessed beforehand.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "run/output_buffer.h"

namespace run {

struct text_buffer {
  char* data = nullptr;
  size_t size = 0;
};

// Grows `buffer` to old size + 2 x `needed` when it holds fewer than `needed` bytes.
void buffer_reserve(text_buffer* buffer, size_t needed);
// Formats at offset `length` (growing as needed); returns the new length.
size_t buffer_append_v(text_buffer* buffer, size_t length, const char* format, va_list args);
[[gnu::format(printf, 3, 4)]] size_t buffer_append(text_buffer* buffer, size_t length, const char* format, ...);

// Heap copy of `text` (std::free); exhausted memory is fatal.
char* new_text_copy(const char* text);

}  // namespace run
