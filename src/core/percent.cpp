// Finding the % of a pattern.  A % preceded by k backslashes keeps k/2 of
// them; it is real when k is even and literal when k is odd.  The unquoting
// itself is the one the expansion engine uses for patsubst.
#include "core/percent.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "vars/subst_words.h"

namespace core {

char* percent_position(char* text) { return core::percent_position(text); }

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
