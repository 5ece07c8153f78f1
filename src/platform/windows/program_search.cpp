// The program search of Windows starts: the child's own PATH first (it is the
// PATH the child will see), then the system's default search order.
#include "platform/windows/program_search.h"

#include <windows.h>

namespace platform {

namespace {

// SearchPathA into a growable buffer; false when nothing was found.
bool search_one(const char* path_list, const std::string& name, std::string* found) {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    DWORD length = SearchPathA(path_list, name.c_str(), nullptr, static_cast<DWORD>(buffer.size()),
                               buffer.data(), nullptr);
    if (length == 0) return false;
    // On success the length leaves out the terminating null and so is below the buffer size.
    // Otherwise it is the size needed: a path of 300 characters gives 301, the buffer grows to 302
    // and the second call returns 300.
    if (length < buffer.size()) {
      buffer.resize(length);
      *found = buffer;
      return true;
    }
    buffer.resize(length + 1);
  }
}

HANDLE open_for_reading(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

void* search_executable(const char* program, const char* child_path, std::string* found) {
  static const char* const extensions[] = {".exe", ".cmd", ".bat", "", ".com"};
  for (const char* extension : extensions) {
    std::string name = std::string(program) + extension;
    std::string path;
    // The extension is the outer loop, so an ".exe" in the system's default search wins over a
    // ".cmd" on the child's PATH.
    bool hit = (child_path != nullptr && search_one(child_path, name, &path)) ||
               search_one(nullptr, name, &path);
    if (!hit) continue;
    HANDLE file = open_for_reading(path);
    // A hit that cannot be opened moves on to the next extension; *found stays untouched until a
    // file is open.
    if (file == nullptr) continue;
    *found = path;
    return file;
  }
  return nullptr;
}

bool script_interpreter(const char* bytes, size_t count, std::string* interpreter) {
  if (count < 2 || bytes[0] != '#' || bytes[1] != '!') return false;
  size_t end = 2;
  while (end < count && bytes[end] != '\n' && bytes[end] != '\r') ++end;
  size_t start = 2;
  // For "#!/bin/sh -e" the last slash is at 6, so start becomes 7 and the result is "sh -e".
  for (size_t at = 2; at < end; ++at) {
    if (bytes[at] == '/') start = at + 1;
  }
  interpreter->assign(bytes + start, end - start);
  return true;
}

bool is_batch_path_with_blanks(const std::string& path) {
  // At least five characters leave one before the extension and keep size() - 4 from wrapping
  // around.
  if (path.size() < 5 || path.find_first_of(" \t") == std::string::npos) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = lower(c);
  return tail == ".bat" || tail == ".cmd";
}

}  // namespace platform
