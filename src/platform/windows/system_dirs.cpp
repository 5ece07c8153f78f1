// The system's temporary and current directories, read into strings of the
// size the system asks for (no fixed path buffer).
#include "platform/windows/system_dirs.h"

#include <windows.h>

namespace platform {

namespace {

// Asks `query` for the size, then for the text; "" when either call fails
// or the text grew between the two calls.
std::string read_directory(DWORD (*query)(DWORD, LPSTR)) {
  DWORD length = query(0, nullptr);
  if (length == 0) return std::string();
  std::string dir(length, '\0');
  length = query(length, dir.data());
  if (length == 0 || length >= dir.size()) return std::string();
  dir.resize(length);
  return dir;
}

DWORD temp_path(DWORD size, LPSTR buffer) { return GetTempPathA(size, buffer); }
DWORD current_path(DWORD size, LPSTR buffer) { return GetCurrentDirectoryA(size, buffer); }

}  // namespace

std::string system_temp_directory() { return read_directory(temp_path); }

std::string system_current_directory() { return read_directory(current_path); }

}  // namespace platform
