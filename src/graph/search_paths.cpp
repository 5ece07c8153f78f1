// Search paths.  vpath lines are kept newest first while reading and put in
// the order written once reading is over; VPATH and GPATH are read then, once.
#include "graph/search_paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/string_cache.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "platform/drive_letters.h"
#include "platform/file_time.h"
#include "platform/paths.h"
#include "core/percent.h"
#include "run/settings.h"
#include "vars/expand.h"

namespace graph {

namespace {

// Keeps directory lists and answers under which path a file exists or is already known. Directive
// lists enter through set_search_path; build_search_paths must run after the last of them and
// before the first lookup, since it settles their order and loads the two variable lists. A lookup
// walks the pattern lists, then the general one, and search_one_path tries each directory against
// the file table first and the disk second. Results are interned, so they outlive the candidate
// buffer that all searches share.
search_path* search_paths = nullptr;
search_path* general_search_path = nullptr;
search_path* gpath_search_path = nullptr;

// The candidate paths of search_one_path; grown, never shrunk.
std::string candidate;

// Whether the colon at `at` separates list entries rather than following a
// drive letter (c:/src); drives exist only where the system has them.
bool separates(const char* element, const char* at) {
  if (core::is_blank(*at) || *at == platform::path_list_separator()) return true;
  if (*at != ':') return false;
  // A colon at the start of an element has distance 0 and so separates. With drives,
  // "c:/src:d:/lib" splits at offset 6 but not at offset 1, giving "c:/src" and "d:/lib".
  return !(platform::has_drive_letters() && at - element == 1 && core::is_alpha(*element));
}

// The directories of a list, in order, as the directory cache names them;
// null when none is left.
search_path* make_search_path(const char* pattern, const char* percent_offset_source, char* list) {
  auto* path = new search_path();
  char* p = list;
  for (;;) {
    while (*p != '\0' && separates(p, p)) ++p;
    if (*p == '\0') break;
    char* element = p;
    while (*p != '\0' && !separates(element, p)) ++p;
    size_t length = static_cast<size_t>(p - element);
    // One trailing slash goes ("src/" is "src"), except where it is the
    // whole root: "/" and, with drives, "c:" and "c:/".
    bool drive_root = platform::has_drive_letters() && (length == 2 || length == 3) && element[1] == ':';
    if (length > 1 && !drive_root && element[length - 1] == '/') --length;
    // "./" has already become "." above, so both spellings are dropped; the plain name already
    // refers to the current directory.
    if (length == 1 && element[0] == '.') continue;
    std::string dir(element, length);
    path->dirs.push_back(graph::find_dir(dir.c_str())->name);
    if (length > path->longest_dir) path->longest_dir = length;
  }
  // A list that names no directory, such as ":" or ".", yields null, so a search_path in use has
  // at least one.
  if (path->dirs.empty()) {
    delete path;
    return nullptr;
  }
  path->pattern = core::intern_string(pattern);
  // The position is carried over as an offset because the interned pattern lies at another address
  // than the caller's buffer. For "lib%.a" the offset is 3.
  if (percent_offset_source != nullptr) path->percent_at = path->pattern + (percent_offset_source - pattern);
  return path;
}

// Builds the search path of a variable's value, without an undefined-variable
// warning for a variable nobody set.
search_path* path_of_variable(const char* reference) {
  bool warn = run::settings.warn_undefined;
  run::settings.warn_undefined = false;
  std::string value = vars::expand_text(reference);
  run::settings.warn_undefined = warn;
  if (value.empty()) return nullptr;
  // percent_at stays null here: the VPATH list goes straight to search_one_path and the GPATH list
  // to in_gpath, and neither tests the pattern.
  return make_search_path("%", nullptr, value.data());
}

bool pattern_matches(const search_path* path, const char* name) {
  const char* percent = path->percent_at;
  const char* pattern = path->pattern;
  std::string copy;
  if (percent == nullptr) {
    copy = pattern;
    char* found = core::percent_position(copy.data());
    if (found == nullptr) return std::strcmp(pattern, name) == 0;
    pattern = copy.c_str();
    percent = found;
  }
  size_t before = static_cast<size_t>(percent - pattern);
  size_t after = std::strlen(percent + 1);
  size_t length = std::strlen(name);
  // The length test keeps prefix and suffix from overlapping and the suffix pointer inside the
  // name. "ab%ba" needs four characters, so "aba" fails although it starts with "ab" and ends with
  // "ba"; "abba" matches with nothing for the %.
  return length >= before + after && std::strncmp(name, pattern, before) == 0 &&
         std::memcmp(name + length - after, percent + 1, after) == 0;
}

bool never_searched(const char* name) {
  return platform::is_dir_separator(name[0]) ||
         (platform::has_drive_letters() && name[0] != '\0' && name[1] == ':');
}

void print_dirs(const search_path* path) {
  for (size_t i = 0; i < path->dirs.size(); ++i) {
    std::printf("%s%c", path->dirs[i], i + 1 < path->dirs.size() ? platform::path_list_separator() : '\n');
  }
}

}  // namespace

void set_search_path(char* pattern, char* dirs) {
  // This must come before the comparison and the interning, as it strips escaping backslashes in
  // place and both work on the stripped text.
  char* percent = pattern != nullptr ? core::percent_position(pattern) : nullptr;
  if (dirs == nullptr) {
    for (search_path** link = &search_paths; *link != nullptr;) {
      search_path* path = *link;
      // Equal text is not enough: two patterns can read the same once stripped and still have
      // their unescaped % at different places.
      bool same = pattern == nullptr ||
                  (std::strcmp(path->pattern, pattern) == 0 &&
                   (path->percent_at == nullptr
                        ? percent == nullptr
                        : percent != nullptr && path->percent_at - path->pattern == percent - pattern));
      if (same) {
        *link = path->next;
        // The link stays where it is after a removal, since it already holds the next entry, which
        // has to be tested too.
        delete path;
      } else {
        link = &path->next;
      }
    }
    return;
  }
  search_path* path = make_search_path(pattern, percent, dirs);
  if (path == nullptr) return;
  path->next = search_paths;
  search_paths = path;
}

void build_search_paths() {
  search_path* reversed = nullptr;
  while (search_paths != nullptr) {
    search_path* next = search_paths->next;
    // Each entry moves to the front of the new list, so C, B, A becomes A, B, C. A second call
    // would turn the order round again.
    search_paths->next = reversed;
    reversed = search_paths;
    search_paths = next;
  }
  search_paths = reversed;
  general_search_path = path_of_variable("$(strip $(VPATH))");
  gpath_search_path = path_of_variable("$(strip $(GPATH))");
}

bool search_paths_defined() { return search_paths != nullptr || general_search_path != nullptr; }

const char* find_in_search_paths(const char* name, graph::timestamp* time, unsigned* entry, unsigned* dir) {
  if (never_searched(name)) return nullptr;
  if (search_paths == nullptr && general_search_path == nullptr) return nullptr;
  if (entry != nullptr) *entry = *dir = 0;
  for (const search_path* path = search_paths; path != nullptr; path = path->next) {
    if (pattern_matches(path, name)) {
      if (const char* found = search_one_path(path, name, time, dir)) return found;
    }
    // Entries whose pattern does not match count too. With two vpath entries, a file found through
    // VPATH therefore reports entry 2.
    if (entry != nullptr) ++*entry;
  }
  return general_search_path != nullptr ? search_one_path(general_search_path, name, time, dir) : nullptr;
}

const char* search_one_path(const search_path* path, const char* name, graph::timestamp* time, unsigned* dir) {
  const graph::file_node* own = graph::file_find(name);
  // A known candidate is accepted without a look at the disk, unless the name itself is a declared
  // target and the candidate is not; then the candidate must really exist.
  const bool not_target = own == nullptr || !own->declared_target;
  const char* file_part = name;
  for (const char* c = name; *c != '\0'; ++c) {
    if (platform::is_dir_separator(*c)) file_part = c + 1;
  }
  // For "sub/foo.c" the directory part is 3 long. With directory "src" the probe directory becomes
  // "src/sub" and the full candidate "src/sub/foo.c".
  const size_t dir_part = file_part == name ? 0 : static_cast<size_t>(file_part - name - 1);
  candidate.reserve(path->longest_dir + std::strlen(name) + 2);
  for (size_t i = 0; i < path->dirs.size(); ++i) {
    candidate.assign(path->dirs[i]);
    if (dir_part > 0) {
      candidate += '/';
      candidate.append(name, dir_part);
    }
    // This precedes the slash test below, so a text ending in a backslash does not get a second
    // separator.
    if (platform::is_dir_separator('\\') && candidate.back() == '\\') candidate.back() = '/';
    // The probe directory keeps a slash that ends the text already (c:/),
    // but not the one added before the file part.
    size_t probe_length = candidate.size();
    if (candidate.back() != '/') candidate += '/';
    candidate += file_part;

    const graph::file_node* known = graph::file_find(candidate.c_str());
    if (known != nullptr && (not_target || known->declared_target)) {
      if (time != nullptr) {
        // Just these two special times are passed on; whatever else the table holds is reported as
        // unknown, which leaves the caller to look it up.
        graph::timestamp t = known->known_mtime;
        *time = t == graph::ts_very_old || t == graph::ts_max ? t : graph::ts_unknown;
      }
    } else {
      // Cut the candidate at the probe directory for the question, in place.
      char kept = candidate[probe_length];
      // For "c:/foo.c" this overwrites the "f", not a slash. That does no harm to the question,
      // because file_part points into the name and not into the candidate.
      candidate[probe_length] = '\0';
      bool listed = graph::dir_has_file(candidate.c_str(), file_part);
      candidate[probe_length] = kept;
      if (!listed) continue;
      platform::file_time found;
      // A failure here means the listing was out of date.
      if (platform::file_mtime(candidate.c_str(), &found) != 0) continue;
      if (time != nullptr)
        *time = graph::timestamp_from_seconds(candidate.c_str(), found.seconds, found.nanoseconds);
    }
    if (dir != nullptr) *dir = static_cast<unsigned>(i);
    return core::intern_string(candidate.c_str());
  }
  return nullptr;
}

bool in_gpath(const char* text, size_t length) {
  // The longest length rejects many texts before the loop. Entries carry no trailing slash except
  // for a root, so "src/" with length 4 does not match the entry "src".
  if (gpath_search_path == nullptr || length > gpath_search_path->longest_dir) return false;
  for (const char* dir : gpath_search_path->dirs) {
    if (std::strlen(dir) == length && std::memcmp(dir, text, length) == 0) return true;
  }
  return false;
}

void dump_search_paths() {
  std::printf("\n# VPATH Search Paths\n\n");
  unsigned count = 0;
  for (const search_path* path = search_paths; path != nullptr; path = path->next, ++count) {
    std::printf("vpath %s ", path->pattern);
    print_dirs(path);
  }
  if (count == 0) {
    std::printf("# No 'vpath' search paths.\n");
  } else {
    std::printf("\n# %u 'vpath' search paths.\n", count);
  }
  if (general_search_path != nullptr) {
    std::printf("\n# General ('VPATH' variable) search path:\n# ");
    print_dirs(general_search_path);
  } else {
    std::printf("\n# No general ('VPATH' variable) search path.\n");
  }
}

void reset_search_paths_for_tests() {
  while (search_paths != nullptr) {
    search_path* next = search_paths->next;
    delete search_paths;
    search_paths = next;
  }
  delete general_search_path;
  delete gpath_search_path;
  // Null pointers make later lookups find nothing and allow another reset.
  general_search_path = gpath_search_path = nullptr;
}

}  // namespace graph
