// Debug words and output-sync types.  Only the first letter of a debug word
// counts, so "basic,verbose" and "b v" mean the same.
#include "driver/options_derived.h"

#include <cstring>

#include "core/char_class.h"
#include "driver/options.h"
#include "run/messages.h"
#include "run/settings.h"

namespace driver {

namespace {

// The bits one debug word adds; the word "n" clears everything instead.
void apply_debug_letter(const char* word) {
  switch (core::to_lower(*word)) {
    case 'a':
      run::settings.debug_mask |= run::debug_all;
      break;
    case 'b':
      run::settings.debug_mask |= run::debug_basic;
      break;
    case 'i':
      run::settings.debug_mask |= run::debug_basic | run::debug_implicit;
      break;
    case 'j':
      run::settings.debug_mask |= run::debug_jobs;
      break;
    case 'm':
      run::settings.debug_mask |= run::debug_basic | run::debug_makefiles;
      break;
    case 'n':
      run::settings.debug_mask = 0;
      break;
    case 'v':
      run::settings.debug_mask |= run::debug_basic | run::debug_verbose;
      break;
    default:
      run::msg_fatal(nullptr, "unknown debug level specification '%s'", word);
  }
}

}  // namespace

void derive_debug_mask() {
  if (run::settings.debug_all) run::settings.debug_mask = run::debug_all;
  for (unsigned i = 0; i < run::settings.debug_words.count; ++i) {
    const char* cursor = run::settings.debug_words.items[i];
    while (*cursor != '\0') {
      apply_debug_letter(cursor);
      // The rest of the word is skipped; "jv" is the word "j" alone.
      while (*cursor != '\0' && *cursor != ',' && *cursor != ' ') ++cursor;
      if (*cursor != '\0') ++cursor;
    }
  }
  if (run::settings.debug_mask != 0) {
    run::settings.verify_file_table = true;
  } else {
    run::settings.debug_all = false;
  }
}

void derive_sync_mode() {
  if (run::settings.sync_text == nullptr) return;
  static const char* const names[] = {"none", "line", "target", "recurse"};
  for (int mode = 0; mode <= static_cast<int>(run::sync_type::recurse); ++mode) {
    if (std::strcmp(run::settings.sync_text, names[mode]) == 0) {
      run::settings.sync_mode = static_cast<run::sync_type>(mode);
      return;
    }
  }
  run::msg_fatal(nullptr, "unknown output-sync type '%s'", run::settings.sync_text);
}

}  // namespace driver
