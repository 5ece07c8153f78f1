// Library search: each .LIBPATTERNS word with the library name put in place
// of its "%" is looked for in the current directory, where the first match
// ends the search, then in the system library directories, where the best
// ranked directory wins across all the words.
#include "update/library_search_internal.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "core/text.h"
#include "platform/library_dirs.h"
#include "core/percent.h"
#include "run/messages.h"
#include "update/lookup_mtime.h"
#include "update/search_lookup_internal.h"
#include "vars/expand.h"

namespace update {

using graph::timestamp;

namespace {

// The library directories rank after every search-path entry (entry
// UINT_MAX), in list order, so a match along the search paths always wins
// over them and, between them, the first directory of the list wins.
constexpr unsigned library_dirs_entry = UINT_MAX;

void search_library_dirs(const std::string& candidate, library_match* best) {
  const char* const* dirs = platform::library_dirs();
  // One buffer serves every directory of every word.
  static std::string path;
  for (unsigned i = 0; dirs[i] != nullptr; ++i) {
    // Later directories rank worse still.
    if (best->path != nullptr && (best->entry < library_dirs_entry || best->dir <= i)) return;
    path.assign(dirs[i]).append("/").append(candidate);
    timestamp time = path_mtime(path.c_str());
    if (time == graph::ts_absent) continue;
    best->path = core::intern_string_len(path.data(), path.size());
    best->entry = library_dirs_entry;
    best->dir = i;
    best->time = time;
    return;
  }
}

}  // namespace

const char* find_library_file(const char* text, timestamp* time) {
  // The expansion buffer is reused by the expansions below (none here, but
  // path_mtime may report through the message routines): work on a copy.
  char* patterns = core::strdup_or_die(vars::expand_text("$(.LIBPATTERNS)"));
  const char* library = text + 2;
  library_match best;
  std::string candidate;
  const char* cursor = patterns;
  size_t length = 0;
  while (const char* word = core::next_word(&cursor, &length)) {
    std::string pattern(word, length);
    char* percent = core::percent_position(pattern.data());
    if (percent == nullptr) {
      run::msg_error(nullptr, ".LIBPATTERNS element '%s' is not a pattern", pattern.c_str());
      continue;
    }
    // percent_position may have halved backslashes: the text ends at its NUL.
    size_t at = static_cast<size_t>(percent - pattern.data());
    candidate.assign(pattern.data(), at).append(library).append(percent + 1);
    timestamp here = path_mtime(candidate.c_str());
    if (here != graph::ts_absent) {
      best.path = core::intern_string_len(candidate.data(), candidate.size());
      best.time = here;
      break;
    }
    library_in_search_paths(candidate.c_str(), &best);
    search_library_dirs(candidate, &best);
  }
  std::free(patterns);
  if (best.path != nullptr && time != nullptr) *time = best.time;
  return best.path;
}

}  // namespace update
