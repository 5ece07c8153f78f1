// File names on POSIX: '/' only, no drive prefixes.
#include "platform/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/working_dir.h"

#include "platform/confinement.h"

namespace platform {

bool is_dir_separator(char c) { return c == '/'; }

const char* last_dir_separator(const char* path) { return std::strrchr(path, '/'); }

char path_list_separator() { return ':'; }

// "//name" is a name like any other here.
bool network_program_needs_backslashes() { return false; }

const char* default_lib_patterns() { return "lib%.so lib%.a"; }

const char* default_temp_directory() { return "/tmp"; }

// Lexical: "." segments and empty segments vanish, ".." drops the previous
// segment; symbolic links are left as they are.
std::string absolute_path(const char* path) {
  std::string joined;
  // An empty path counts as relative too and yields the working directory itself. The result is an
  // empty string only when that directory cannot be read.
  if (path[0] != '/') {
    if (!read_working_directory(&joined)) return std::string();
    joined += '/';
  }
  joined += path;
  std::string result;
  size_t start = 0;
  // After the last segment start is size + 1, which ends the loop. A trailing slash leaves start
  // equal to size, giving one empty segment that is dropped.
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string_view segment(joined.data() + start, end - start);
    if (segment == "..") {
      // With "/a/b" the last slash is at 2, so ".." leaves "/a". With nothing left to drop, result
      // stays empty and ".." remains at the root.
      size_t cut = result.rfind('/');
      result.erase(cut == std::string::npos ? 0 : cut);
    } else if (!segment.empty() && segment != ".") {
      result += '/';
      result += segment;
    }
    start = end + 1;
  }
  return result.empty() ? std::string("/") : result;
}

bool program_name_has_path(const char* program) { return std::strchr(program, '/') != nullptr; }

bool path_exists(const char* path) {
  // A path that confinement refuses is reported as absent.
  if (!may_reach_path(path)) return false;
  struct stat status;
  int rc;
  do {
    // stat follows symbolic links, so a link whose target is missing does not exist here.
    rc = stat(path, &status);
  } while (rc == -1 && errno == EINTR);
  return rc == 0;
}

bool is_regular_file(const char* path) {
  struct stat status;
  int rc;
  do {
    rc = stat(path, &status);
  } while (rc == -1 && errno == EINTR);
  return rc == 0 && S_ISREG(status.st_mode);
}

}  // namespace platform
