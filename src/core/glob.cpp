// Wildcard expansion, one path component at a time: a component without
// wildcards is appended as it stands (unquoted), one with wildcards is
// matched against the listing of the directory reached so far.  A listing's
// names are copied before descending, so a hook may reuse its entry buffer
// and at most one listing is open at a time.
#include "core/glob.h"

#include <cstring>

#include "core/fnmatch.h"

namespace core {

namespace {

void* open_platform_dir(const char* name) { return platform::open_dir_stream(name); }
const char* read_platform_dir(void* stream) {
  return platform::read_dir_stream(static_cast<platform::dir_stream*>(stream));
}
void close_platform_dir(void* stream) {
  platform::close_dir_stream(static_cast<platform::dir_stream*>(stream));
}

bool has_wildcard(const char* start, const char* end) {
  for (const char* p = start; p < end; ++p) {
    if (*p == '\\' && p + 1 < end) {
      ++p;
    } else if (*p == '*' || *p == '?' || *p == '[') {
      return true;
    }
  }
  return false;
}

// Appends [start, end) to `path` with quoting backslashes removed.
void append_unquoted(std::string* path, const char* start, const char* end) {
  for (const char* p = start; p < end; ++p) {
    if (*p == '\\' && p + 1 < end) ++p;
    *path += *p;
  }
}

bool is_directory(const glob_state* state, const std::string& path) {
  platform::file_status status;
  return state->hooks.stat(path.c_str(), &status) == 0 && status.is_directory;
}

// `path` is what was matched so far (ending in its separators, or empty);
// `rest` the pattern still to match, without leading separators.  Components
// without wildcards are taken in a loop, so only wildcard components (each
// needing an existing directory) deepen the recursion.
void expand(glob_state* state, std::string* path, const char* rest) {
  const size_t kept = path->size();
  const char* end;
  const char* next;
  for (;;) {
    end = std::strchr(rest, '/');
    if (end == nullptr) end = rest + std::strlen(rest);
    next = end;
    while (*next == '/') ++next;
    if (has_wildcard(rest, end)) break;
    append_unquoted(path, rest, end);
    if (*next == '\0') {
      // The whole pattern is spelt out: it names a path when that exists.
      platform::file_status status;
      if (next != end ? is_directory(state, *path) : state->hooks.lstat(path->c_str(), &status) == 0) {
        path->append(end, next);
        state->paths.push_back(*path);
      }
      path->resize(kept);
      return;
    }
    path->append(end, next);
    rest = next;
  }
  const bool last = *next == '\0';
  const bool wants_directory = last && next != end;  // "dir*/" names directories only
  const size_t listed = path->size();

  void* stream = state->hooks.open_dir(path->empty() ? "." : path->c_str());
  if (stream == nullptr) {
    path->resize(kept);
    return;
  }
  const std::string component(rest, end);
  std::vector<std::string> matches;
  while (const char* name = state->hooks.read_dir(stream)) {
    if (fnmatch(component.c_str(), name, fnm_period) == fnm_match) matches.emplace_back(name);
  }
  state->hooks.close_dir(stream);

  for (const std::string& name : matches) {
    *path += name;
    if (!last) {
      path->append(end, next);
      expand(state, path, next);
    } else if (!wants_directory) {
      state->paths.push_back(*path);
    } else if (is_directory(state, *path)) {
      path->append(end, next);
      state->paths.push_back(*path);
    }
    path->resize(listed);
  }
  path->resize(kept);
}

}  // namespace

glob_hooks default_glob_hooks() {
  glob_hooks hooks;
  hooks.open_dir = open_platform_dir;
  hooks.read_dir = read_platform_dir;
  hooks.close_dir = close_platform_dir;
  hooks.stat = platform::stat_path;
  hooks.lstat = platform::lstat_path;
  return hooks;
}

int glob(const char* pattern, glob_state* state) {
  state->paths.clear();
  if (*pattern == '\0') return glob_no_match;
  std::string path;
  const char* rest = pattern;
  while (*rest == '/') path += *rest++;
  if (*rest == '\0') {
    if (is_directory(state, path)) state->paths.push_back(path);
  } else {
    expand(state, &path, rest);
  }
  return state->paths.empty() ? glob_no_match : glob_success;
}

}  // namespace core
