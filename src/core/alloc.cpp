// Allocation helpers over the C heap: every block they hand out may be
// released with std::free (ht_release_items relies on that).
#include "core/alloc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace core {

namespace {

[[noreturn]] void report_plainly() {
  std::fputs("virtual memory exhausted\n", stderr);
  std::exit(2);
}

using exhaustion_report = void (*)();
exhaustion_report registered_report = report_plainly;

[[noreturn]] void report_exhausted() {
  registered_report();
  // A registered report is required never to return.
  std::exit(2);
}

void handle_new_failure() {
  // Composing the message may itself allocate; a second failure must not
  // come back here and recurse until the stack runs out.
  std::set_new_handler(nullptr);
  report_exhausted();
}

}  // namespace

void* alloc_or_die(size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) report_exhausted();
  return block;
}

void* zalloc_or_die(size_t size) {
  void* block = std::calloc(size ? size : 1, 1);
  if (!block) report_exhausted();
  return block;
}

void* realloc_or_die(void* block, size_t size) {
  // A zero size would let realloc free the block and return null, which
  // reads as a failure; keep one byte instead.
  void* resized = block ? std::realloc(block, size ? size : 1) : std::malloc(size ? size : 1);
  if (!resized) report_exhausted();
  return resized;
}

char* strdup_or_die(const char* text) {
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(alloc_or_die(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

char* strndup_or_die(const char* text, size_t n) {
  char* copy = static_cast<char*>(alloc_or_die(n + 1));
  std::memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

void set_exhaustion_handler(void (*report)()) { registered_report = report; }

void install_new_handler() { std::set_new_handler(handle_new_failure); }

}  // namespace core
