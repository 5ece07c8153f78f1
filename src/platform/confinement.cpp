// Confinement by the text of a path: inside the confined process nothing can
// make a symbolic link (no process starts), so the lexical absolute name is
// the place a call would reach.
#include "platform/confinement.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/paths.h"

namespace platform {

namespace {

std::string confined_directory;  // empty: no confinement

bool refuse() {
  errno = EACCES;
  return false;
}

}  // namespace

bool confine_to_directory(const char* directory) {
  if (directory == nullptr) {
    confined_directory.clear();
    return true;
  }
  if (!confinement_supported()) return false;
  confined_directory = absolute_path(directory);
  return true;
}

bool may_start_process() { return confined_directory.empty() || refuse(); }

bool may_load_library() { return confined_directory.empty() || refuse(); }

bool may_use_user_database() { return confined_directory.empty() || refuse(); }

bool may_reach_path(const char* path) {
  if (confined_directory.empty()) return true;
  std::string absolute = absolute_path(path);
  size_t length = confined_directory.size();
  if (absolute.compare(0, length, confined_directory) != 0) return refuse();
  // Inside means the directory itself or a name below it, not a sibling
  // that merely shares the prefix ("/scratch2" beside "/scratch").
  if (absolute.size() == length || is_dir_separator(absolute[length])) return true;
  return refuse();
}

}  // namespace platform
