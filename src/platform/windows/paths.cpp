// File names on Windows: '/' and '\' separate directories.
#include "platform/paths.h"

#include <windows.h>

#include <cstring>

namespace platform {

bool is_dir_separator(char c) { return c == '/' || c == '\\'; }

// The result points into `path` itself, or is null when it holds no separator; for "a/b\c" it
// points at the backslash.
const char* last_dir_separator(const char* path) {
  const char* last = nullptr;
  for (const char* c = path; *c != '\0'; ++c)
    if (*c == '/' || *c == '\\') last = c;
  return last;
}

char path_list_separator() { return ';'; }

const char* default_lib_patterns() { return "lib%.dll.a %.dll.a lib%.a %.lib lib%.dll %.dll"; }

const char* default_temp_directory() { return "\\"; }

std::string absolute_path(const char* path) {
  // With no buffer the call returns the size needed including the terminator, 5 for "C:\a"; the
  // second call returns the length without it, 4.
  DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
  if (needed == 0) return std::string();
  std::string result(needed, '\0');
  DWORD length = GetFullPathNameA(path, needed, result.data(), nullptr);
  // A result of `needed` or more means the path no longer fitted, as when the current directory
  // changed between the calls.
  if (length == 0 || length >= needed) return std::string();
  result.resize(length);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

bool program_name_has_path(const char* program) {
  // A drive colon counts, as in "c:tool", and so does ".." anywhere, even inside "a..b".
  return std::strpbrk(program, "/:\\") != nullptr || std::strstr(program, "..") != nullptr;
}

// Network names go to the process start in the system's own form,
// "\\server\share\tool".
bool network_program_needs_backslashes() { return true; }

bool path_exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool is_regular_file(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  // Anything that has attributes and is not a directory passes.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace platform
