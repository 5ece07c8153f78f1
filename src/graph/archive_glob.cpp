// Member wildcards: lib.a(*.o) stands for every member of lib.a that the
// pattern matches, in sorted order.
#include <algorithm>

#include "core/fnmatch.h"
#include "core/string_cache.h"
#include "core/text.h"
#include "graph/archive.h"

namespace graph {

namespace {

struct glob_walk {
  const char* archive;
  const char* pattern;
  std::vector<const char*> names;
};

int64_t collect_member(const member_info& member, void* argument) {
  auto* walk = static_cast<glob_walk*>(argument);
  if (core::fnmatch(walk->pattern, member.name, core::fnm_pathname | core::fnm_period) == core::fnm_match) {
    walk->names.push_back(core::intern_string(core::concat_strings(4, walk->archive, "(", member.name, ")")));
  }
  return 0;
}

}  // namespace

bool has_wildcard(const char* pattern) {
  for (const char* p = pattern; *p != '\0'; ++p) {
    switch (*p) {
      case '\\':
        if (p[1] != '\0') ++p;
        break;
      case '*':
      case '?':
        return true;
      case '[':
        for (const char* q = p + 1; *q != '\0'; ++q) {
          if (*q == ']') return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

std::vector<const char*> archive_glob(const char* archive, const char* pattern) {
  glob_walk walk{archive, pattern, {}};
  if (!has_wildcard(pattern)) return walk.names;
  // An archive that cannot be read simply has no members to offer.
  scan_archive(archive, collect_member, &walk);
  std::sort(walk.names.begin(), walk.names.end(),
            [](const char* a, const char* b) { return core::compare_for_sort(a, b) < 0; });
  return walk.names;
}

}  // namespace graph
