// Finding the % of a pattern.  A % preceded by k backslashes keeps k/2 of
// them; it is real when k is even and literal when k is odd.
#include "read/percent.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/string_cache.h"

namespace reader {

namespace {

// Halves the k backslashes before text[at] in place; returns where the
// character at `at` is afterwards, and in *quoted whether k was odd.
size_t halve_backslashes(char* text, size_t at, bool* quoted) {
  size_t k = 0;
  while (k < at && text[at - 1 - k] == '\\') ++k;
  *quoted = (k % 2) != 0;
  size_t removed = (k + 1) / 2;
  if (removed == 0) return at;
  std::memmove(text + at - removed, text + at, std::strlen(text + at) + 1);
  return at - removed;
}

}  // namespace

char* percent_position(char* text) {
  size_t at = 0;
  for (;;) {
    char* percent = std::strchr(text + at, '%');
    if (!percent) return nullptr;
    bool quoted = false;
    at = halve_backslashes(text, static_cast<size_t>(percent - text), &quoted);
    if (!quoted) return text + at;
    ++at;
  }
}

const char* percent_position_interned(const char** name) {
  const char* percent = std::strchr(*name, '%');
  if (!percent || percent == *name || percent[-1] != '\\') return percent;
  // A quoting backslash is about to be removed: work on a copy and intern it.
  char* copy = core::strdup_or_die(*name);
  const char* found = percent_position(copy);
  *name = core::intern_string(copy);
  const char* result = found ? *name + (found - copy) : nullptr;
  std::free(copy);
  return result;
}

}  // namespace reader
