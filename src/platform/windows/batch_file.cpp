// Batch files on Windows: created new (never reusing a file someone else
// made) in the temporary directory, or in the current directory when the
// temporary one refuses, and not shared while they are being written.
#include "platform/batch_file.h"

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/windows/system_dirs.h"
#include "platform/windows/system_message.h"

namespace platform {

namespace {

// Names (directory included) stay below this length.
constexpr size_t name_limit = 1024;

// The counter goes on from one batch file to the next for the whole run.
unsigned batch_counter = 0;

std::string batch_name(const std::string& dir, const char* base, unsigned counter) {
  const char* separator = !dir.empty() && dir.back() == '\\' ? "" : "\\";
  int size = std::snprintf(nullptr, 0, "%s%s-%x.%s", separator, base, counter, "bat");
  std::string tail(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(tail.data(), tail.size(), "%s%s-%x.%s", separator, base, counter, "bat");
  tail.resize(static_cast<size_t>(size));
  return dir + tail;
}

// The handle as a text-mode stream; null (the file closed and gone) on failure.
FILE* text_stream(HANDLE handle, const std::string& path) {
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_TEXT);
  if (fd < 0) {
    CloseHandle(handle);
    DeleteFileA(path.c_str());
    return nullptr;
  }
  FILE* stream = _fdopen(fd, "wt");
  if (stream == nullptr) {
    _close(fd);
    DeleteFileA(path.c_str());
  }
  return stream;
}

}  // namespace

FILE* new_temp_batch_file(const char* base, std::string* path, std::string* error) {
  path->clear();
  error->clear();
  std::string dir = system_temp_directory();
  bool in_current_directory = dir.empty();
  if (in_current_directory) dir = system_current_directory();
  bool counter_wrapped = false;
  DWORD last_error = 0;
  for (;;) {
    if (++batch_counter > 0xFFFF) {
      if (counter_wrapped) break;
      counter_wrapped = true;
      batch_counter = 1;
    }
    std::string name = batch_name(dir, base, batch_counter);
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (name.size() < name_limit) {
      handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NORMAL, nullptr);
      last_error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
    if (handle != INVALID_HANDLE_VALUE) {
      FILE* stream = text_stream(handle, name);
      if (stream == nullptr) break;
      *path = name;
      return stream;
    }
    if (name.size() < name_limit && (last_error == ERROR_FILE_EXISTS || last_error == ERROR_ALREADY_EXISTS)) {
      continue;
    }
    // Any other failure: the current directory once, instead of the
    // temporary one.
    if (in_current_directory) break;
    in_current_directory = true;
    dir = system_current_directory();
  }
  if (last_error != 0) *error = system_message(last_error);
  return nullptr;
}

}  // namespace platform
