// Finding unquoted characters in place, so that quoted text is never copied
// just to be unquoted.
#include "core/unquote.h"

#include <cstring>

#include "core/char_class.h"
#include "core/text.h"

namespace core {

size_t backslashes_before(const char* start, const char* p) {
  const char* q = p;
  while (q > start && q[-1] == '\\') --q;
  return static_cast<size_t>(p - q);
}

namespace {

// Past the reference at `p`; at the end of the text when it is not closed.
char* skip_reference(char* p) {
  const char* end = reference_end(p);
  return end ? const_cast<char*>(end) : p + std::strlen(p);
}

// The characters a scan for some classes stops at, as a set for the C
// library's searches, which look at many bytes per step: a rule line is
// scanned several times, mostly over text that holds none of them.  A set
// of more than a few characters (cc_fn_name) is walked through the class map.
struct stop_set {
  uint16_t classes = 0;
  bool by_map = false;
  char members[16] = {};  // NUL-terminated; the terminator of the text always stops too
};

// Sets by class combination, found by a hash of the classes (0 marks a free
// slot); the few combinations callers scan for are made once.  Should more
// combinations turn up than there are slots, the rest are made per call.
constexpr size_t set_slots = 32;
stop_set sets[set_slots];
stop_set overflow;

void fill_set(stop_set* set, uint16_t classes) {
  set->classes = classes;
  set->by_map = false;
  size_t count = 0;
  for (int c = 1; c < 256; ++c) {
    if (!char_is(static_cast<char>(c), classes)) continue;
    if (count + 1 == sizeof set->members) {
      set->by_map = true;
      return;
    }
    set->members[count++] = static_cast<char>(c);
  }
  set->members[count] = '\0';
}

const stop_set& set_for(uint16_t classes) {
  size_t slot = (classes * 40503u >> 7) & (set_slots - 1);
  for (size_t tries = 0; tries < set_slots; ++tries, slot = (slot + 1) & (set_slots - 1)) {
    if (sets[slot].classes == classes) return sets[slot];
    if (sets[slot].classes == 0) {
      fill_set(&sets[slot], classes);
      return sets[slot];
    }
  }
  fill_set(&overflow, classes);
  return overflow;
}

// The first character at or after `p` in the set, or the text's end.
char* find_stop(char* p, const stop_set& set) {
  if (set.by_map) {
    const uint16_t stop = static_cast<uint16_t>(set.classes | cc_nul);
    while (!char_is(*p, stop)) ++p;
    return p;
  }
  if (set.members[1] == '\0') {
    char* found = std::strchr(p, set.members[0]);
    return found ? found : p + std::strlen(p);
  }
  return p + std::strcspn(p, set.members);
}

}  // namespace

char* scan_unquoted(char* text, uint16_t classes) {
  classes = static_cast<uint16_t>(classes & ~cc_nul);
  if (classes == 0) return nullptr;
  const stop_set& set = set_for(classes);
  bool references = (classes & cc_dollar) != 0;
  char* p = text;
  for (;;) {
    p = find_stop(p, set);
    if (*p == '\0') return nullptr;
    if (references && *p == '$') {
      p = skip_reference(p);
      continue;
    }
    size_t backslashes = backslashes_before(text, p);
    if (backslashes == 0) return p;
    // Half the backslashes stay; with an odd run the last one quoted the
    // character, which then counts as ordinary text.
    size_t removed = (backslashes + 1) / 2;
    std::memmove(p - removed, p, std::strlen(p) + 1);
    p -= removed;
    if (backslashes % 2 == 0) return p;
    ++p;
  }
}

}  // namespace core
