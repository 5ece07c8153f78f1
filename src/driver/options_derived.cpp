// Debug words and output-sync types.  Only the first letter of a debug word
// counts, so "basic,verbose" and "b v" mean the same.
#include "driver/options_derived.h"

#include <cstring>

#include "core/char_class.h"
#include "driver/options.h"
#include "driver/output.h"

namespace driver {

namespace {

// The bits one debug word adds; the word "n" clears everything instead.
void apply_debug_letter(const char* word) {
  switch (core::to_lower(*word)) {
    case 'a': debug_mask |= debug_all; break;
    case 'b': debug_mask |= debug_basic; break;
    case 'i': debug_mask |= debug_basic | debug_implicit; break;
    case 'j': debug_mask |= debug_jobs; break;
    case 'm': debug_mask |= debug_basic | debug_makefiles; break;
    case 'n': debug_mask = 0; break;
    case 'v': debug_mask |= debug_basic | debug_verbose; break;
    default:
      msg_fatal(nullptr, std::strlen(word), "unknown debug level specification '%s'", word);
  }
}

}  // namespace

void derive_debug_mask() {
  if (opt_debug_all) debug_mask = debug_all;
  for (unsigned i = 0; i < opt_debug_words.count; ++i) {
    const char* cursor = opt_debug_words.items[i];
    while (*cursor != '\0') {
      apply_debug_letter(cursor);
      // The rest of the word is skipped; "jv" is the word "j" alone.
      while (*cursor != '\0' && *cursor != ',' && *cursor != ' ') ++cursor;
      if (*cursor != '\0') ++cursor;
    }
  }
  if (debug_mask != 0) {
    verify_file_table = true;
  } else {
    opt_debug_all = 0;
  }
}

void derive_sync_mode() {
  if (opt_sync_text == nullptr) return;
  static const char* const names[] = {"none", "line", "target", "recurse"};
  for (int mode = sync_none; mode <= sync_recurse; ++mode) {
    if (std::strcmp(opt_sync_text, names[mode]) == 0) {
      sync_mode = mode;
      return;
    }
  }
  msg_fatal(nullptr, std::strlen(opt_sync_text), "unknown output-sync type '%s'", opt_sync_text);
}

}  // namespace driver
