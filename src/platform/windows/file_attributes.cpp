// GetFileAttributesExA rather than the C runtime's stat: no time-zone
// adjustment of the times, full resolution, and directory names with a
// final separator or a bare drive ("C:") work as they do elsewhere.
#include "platform/windows/file_attributes.h"

#include <cerrno>

#include "platform/windows/system_errno.h"

namespace platform {

bool file_attributes(const char* path, WIN32_FILE_ATTRIBUTE_DATA* data) {
  if (path == nullptr || *path == '\0') {
    errno = ENOENT;
    return false;
  }
  if (GetFileAttributesExA(path, GetFileExInfoStandard, data)) return true;
  set_errno_from_last_error();
  return false;
}

void split_file_time(FILETIME time, int64_t* seconds, int64_t* nanoseconds) {
  // 100-nanosecond units since 1601-01-01.
  constexpr int64_t units_to_1970 = 116444736000000000LL;
  int64_t units =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) -
      units_to_1970;
  int64_t whole = units / 10000000;
  int64_t rest = units % 10000000;
  if (rest < 0) {
    rest += 10000000;
    --whole;
  }
  *seconds = whole;
  *nanoseconds = rest * 100;
}

}  // namespace platform
