// File stamps on Windows: the attributes and last-write time of one
// GetFileAttributesExA call, safe on the console's thread.
#include "platform/file_stamp.h"

#include <windows.h>

namespace platform {

file_stamp read_file_stamp(const char* path) {
  file_stamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return stamp;
  if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return stamp;
  // 100-ns ticks; the epoch does not matter, only equality does.
  uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                   data.ftLastWriteTime.dwLowDateTime;
  stamp.regular = true;
  stamp.seconds = static_cast<int64_t>(ticks / 10000000u);
  stamp.nanoseconds = static_cast<long>(ticks % 10000000u) * 100;
  return stamp;
}

}  // namespace platform
