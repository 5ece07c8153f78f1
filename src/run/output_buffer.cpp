// Formatting into a growable buffer: measure with vsnprintf, grow, format
// again; the caller's size guess only saves the second pass.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "run/exit.h"
#include "run/messages.h"
#include "run/output_buffer.h"
#include "run/run_state.h"

namespace run {

namespace {

// Set once the report of exhausted memory has begun: composing that report
// may need memory too, and failing again must not report again forever.
bool reporting_exhaustion = false;

[[noreturn]] void report_exhausted() {
  if (!reporting_exhaustion) {
    reporting_exhaustion = true;
    msg_fatal(nullptr, "virtual memory exhausted");
  }
  // Not even the short report could be composed: write it as it stands.
  if (nesting_level == 0) {
    std::fprintf(stderr, "%s: *** virtual memory exhausted.  Stop.\n", self_name);
  } else {
    std::fprintf(stderr, "%s[%u]: *** virtual memory exhausted.  Stop.\n", self_name, nesting_level);
  }
  finish_and_exit(2);
}

}  // namespace

void buffer_reserve(text_buffer* buffer, size_t needed) {
  if (buffer->size >= needed) return;
  // The size changes only with the block: a failed growth leaves the buffer
  // as it was, so the report of the failure can still use it.
  const size_t size = buffer->size + 2 * needed;
  char* grown = static_cast<char*>(std::realloc(buffer->data, size));
  if (grown == nullptr) report_exhausted();
  buffer->data = grown;
  buffer->size = size;
}

char* new_text_copy(const char* text) {
  const size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy == nullptr) report_exhausted();
  std::memcpy(copy, text, size);
  return copy;
}

size_t buffer_append_v(text_buffer* buffer, size_t length, const char* format, va_list args) {
  buffer_reserve(buffer, length + 1);
  va_list retry;
  va_copy(retry, args);
  int added = std::vsnprintf(buffer->data + length, buffer->size - length, format, args);
  if (added < 0) {
    // A conversion the C library refuses: keep what was there before.
    buffer->data[length] = '\0';
    added = 0;
  } else if (length + static_cast<size_t>(added) >= buffer->size) {
    buffer_reserve(buffer, length + static_cast<size_t>(added) + 1);
    std::vsnprintf(buffer->data + length, buffer->size - length, format, retry);
  }
  va_end(retry);
  return length + static_cast<size_t>(added);
}

size_t buffer_append(text_buffer* buffer, size_t length, const char* format, ...) {
  va_list args;
  va_start(args, format);
  length = buffer_append_v(buffer, length, format, args);
  va_end(args);
  return length;
}

}  // namespace run
