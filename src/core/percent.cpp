// Finding the % of a pattern.  A % preceded by k backslashes keeps k/2 of
// them; it is real when k is even and literal when k is odd.  Rule patterns,
// vpath patterns, patsubst and substitution references all unquote this way.
#include "core/percent.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/string_cache.h"

namespace core {

char* percent_position(char* text) {
  for (char* p = std::strchr(text, '%'); p; p = std::strchr(p, '%')) {
    char* run = p;
    while (run > text && run[-1] == '\\') --run;
    size_t backslashes = static_cast<size_t>(p - run);
    if (backslashes == 0) return p;
    // k backslashes become k/2: an even run quotes only itself, an odd run
    // also quotes the %.
    size_t removed = (backslashes + 1) / 2;
    std::memmove(p - removed, p, std::strlen(p) + 1);
    p -= removed;
    if (backslashes % 2 == 0) return p;
    ++p;
  }
  return nullptr;
}

const char* percent_position_interned(const char** name) {
  const char* percent = std::strchr(*name, '%');
  if (percent == nullptr || percent == *name || percent[-1] != '\\') return percent;
  // A quoting backslash is about to be removed: work on a copy and intern it.
  char* copy = core::strdup_or_die(*name);
  const char* found = percent_position(copy);
  *name = core::intern_string(copy);
  const char* result = found != nullptr ? *name + (found - copy) : nullptr;
  std::free(copy);
  return result;
}

}  // namespace core
