// Confinement on POSIX: every call of this layer that starts a process or
// reaches a path checks it.  The descriptors of a confined run are read from
// /proc/self/fd: the set is small (the harness's own few plus what one run
// left open), so listing it twice per run costs far less than probing every
// possible number.
#include "platform/confinement.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::vector<int> marked;  // open at the mark, sorted

// The open descriptors in ascending order, the listing's own left out.
std::vector<int> open_descriptors() {
  std::vector<int> found;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return found;
  int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    int fd = std::atoi(entry->d_name);
    if (fd != own) found.push_back(fd);
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

bool confinement_supported() { return true; }

void mark_open_descriptors() { marked = open_descriptors(); }

void close_descriptors_since_mark() {
  for (int fd : open_descriptors()) {
    if (!std::binary_search(marked.begin(), marked.end(), fd)) close(fd);
  }
}

}  // namespace platform
