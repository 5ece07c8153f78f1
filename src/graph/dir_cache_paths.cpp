// Path splitting for the directory cache.
#include "graph/dir_cache_paths_internal.h"

#include "platform/drive_letters.h"
#include "platform/paths.h"

namespace graph {

namespace {

std::string shared_dir;

}  // namespace

split_path::split_path(const char* path) {
  const char* last = platform::last_dir_separator(path);
  const bool drive = platform::has_drive_letters() && path[0] != '\0' && path[1] == ':';
  if (last == nullptr) {
    if (drive) {
      shared_dir.assign(path, 2);
      dir_text = shared_dir.c_str();
      file = path + 2;
    } else {
      dir_text = ".";
      file = path;
    }
    return;
  }
  // The separator of a root ("/c", "C:/c") belongs to the directory.
  size_t dir_length = static_cast<size_t>(last - path);
  if (last == path || (drive && dir_length < 3)) ++dir_length;
  shared_dir.assign(path, dir_length);
  dir_text = shared_dir.c_str();
  file = last + 1;
}

}  // namespace graph
