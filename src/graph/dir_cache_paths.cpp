// Path splitting for the directory cache.
#include "graph/dir_cache_paths_internal.h"

#include "platform/drive_letters.h"
#include "platform/paths.h"

namespace graph {

namespace {

std::string shared_dir;

bool has_drive(const char* path) { return platform::has_drive_letters() && path[0] != '\0' && path[1] == ':'; }

// The length of split_path's directory text for `path`, when it is a prefix
// of `path`; -1 for ".".
long dir_part_length(const char* path, const char** file) {
  const char* last = platform::last_dir_separator(path);
  const bool drive = has_drive(path);
  if (last == nullptr) {
    *file = drive ? path + 2 : path;
    return drive ? 2 : -1;
  }
  // The separator of a root ("/c", "C:/c") belongs to the directory.
  size_t dir_length = static_cast<size_t>(last - path);
  if (last == path || (drive && dir_length < 3)) ++dir_length;
  *file = last + 1;
  return static_cast<long>(dir_length);
}

}  // namespace

split_path::split_path(const char* path) {
  const long length = dir_part_length(path, &file);
  if (length < 0) {
    dir_text = ".";
    return;
  }
  shared_dir.assign(path, static_cast<size_t>(length));
  dir_text = shared_dir.c_str();
}

size_t without_final_separators(const char* dir, size_t length) {
  const size_t keep = platform::has_drive_letters() && length >= 2 && dir[1] == ':' ? 3 : 1;
  while (length > keep && platform::is_dir_separator(dir[length - 1])) --length;
  return length;
}

std::string_view listing_dir_of(const char* path) {
  const char* file;
  const long length = dir_part_length(path, &file);
  if (length < 0) return ".";
  return {path, without_final_separators(path, static_cast<size_t>(length))};
}

}  // namespace graph
