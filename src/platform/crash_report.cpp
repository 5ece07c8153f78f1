// Composition of the crash report, shared by both systems.  It runs inside a
// fault handler, so it uses no stdio and no allocation: plain bounded copies.
#include <cstdint>

#include "platform/crash_handler.h"

namespace platform {
namespace {

// A bounded text under construction; one byte is always kept for the NUL.
struct bounded_text {
  char* data;
  unsigned capacity;
  unsigned length;
};

void put(bounded_text* out, const char* text, unsigned limit) {
  for (unsigned i = 0; text[i] != '\0' && i < limit && out->length + 1 < out->capacity; ++i) {
    out->data[out->length++] = text[i];
  }
  out->data[out->length] = '\0';
}

unsigned text_length(const char* text) {
  unsigned n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// Hexadecimal digits of `value`, at least `min_digits` of them (zero-padded).
void put_hex(bounded_text* out, uint64_t value, unsigned min_digits, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char reversed[17];
  unsigned n = 0;
  do {
    reversed[n++] = digits[value & 0xf];
    value >>= 4;
  } while (value != 0 && n < 16);
  while (n < min_digits && n < 16) reversed[n++] = '0';
  char forward[17];
  for (unsigned i = 0; i < n; ++i) forward[i] = reversed[n - 1 - i];
  forward[n] = '\0';
  put(out, forward, n);
}

void put_address(bounded_text* out, const void* address) {
  put_hex(out, reinterpret_cast<uintptr_t>(address), 2 * sizeof(void*), true);
}

// head + program + tail, where only the program text is cut to make room.
unsigned compose(char* buffer, unsigned capacity, const char* head, const char* program, const char* tail) {
  if (capacity == 0) return 0;
  unsigned fixed = text_length(head) + text_length(tail);
  unsigned room = capacity - 1 > fixed ? capacity - 1 - fixed : 0;
  bounded_text out{buffer, capacity, 0};
  buffer[0] = '\0';
  put(&out, head, ~0u);
  put(&out, program, room);
  put(&out, tail, ~0u);
  return out.length;
}

}  // namespace

unsigned format_crash_report(char* buffer, unsigned capacity, const char* program_text, unsigned long code,
                             const void* address) {
  char tail_data[96];
  bounded_text tail{tail_data, sizeof tail_data, 0};
  put(&tail, ": Interrupt/Exception caught (code = 0x", ~0u);
  put_hex(&tail, code, 1, false);
  put(&tail, ", addr = 0x", ~0u);
  put_address(&tail, address);
  put(&tail, ")\n", ~0u);
  return compose(buffer, capacity, "", program_text, tail_data);
}

unsigned format_crash_report_verbose(char* buffer, unsigned capacity, const char* program_text,
                                     unsigned long code, unsigned long flags, const void* address) {
  char tail_data[128];
  bounded_text tail{tail_data, sizeof tail_data, 0};
  put(&tail, "\nExceptionCode = ", ~0u);
  put_hex(&tail, code, 1, false);
  put(&tail, "\nExceptionFlags = ", ~0u);
  put_hex(&tail, flags, 1, false);
  put(&tail, "\nExceptionAddress = 0x", ~0u);
  put_address(&tail, address);
  put(&tail, "\n", ~0u);
  return compose(buffer, capacity, "\nUnhandled exception filter called from program ", program_text,
                 tail_data);
}

unsigned append_access_violation(char* buffer, unsigned capacity, unsigned length, bool is_write,
                                 const void* address) {
  if (length >= capacity) return length;
  bounded_text out{buffer, capacity, length};
  put(&out,
      is_write ? "Access violation: write operation at address 0x"
               : "Access violation: read operation at address 0x",
      ~0u);
  put_address(&out, address);
  put(&out, "\n", ~0u);
  return out.length;
}

}  // namespace platform
