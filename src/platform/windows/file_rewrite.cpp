// Whole-file rewrites on Windows: the lock is a byte-range lock on a
// companion file "<path>.lock" (a file with open handles cannot be replaced
// by MoveFileEx), the new version a unique file moved over the old one.
#include "platform/file_rewrite.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/temp_file.h"
#include "platform/windows/system_errno.h"

namespace platform {

int acquire_rewrite_lock(const char* path) {
  std::string lock_path = std::string(path) + ".lock";
  HANDLE handle = CreateFileA(lock_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    set_errno_from_last_error();
    return -1;
  }
  OVERLAPPED region = {};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &region)) {
    set_errno_from_last_error();
    CloseHandle(handle);
    return -1;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

// Closing the handle releases its locks.
void release_rewrite_lock(int handle) { _close(handle); }

bool read_locked_file(const char* path, int, std::string* out) {
  out->clear();
  int fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    // An absent file reads as empty, as the POSIX lock would have created it.
    return errno == ENOENT;
  }
  char buffer[65536];
  for (;;) {
    int count = _read(fd, buffer, sizeof buffer);
    if (count < 0) {
      int saved = errno;
      _close(fd);
      errno = saved;
      return false;
    }
    if (count == 0) break;
    out->append(buffer, static_cast<size_t>(count));
  }
  _close(fd);
  return true;
}

bool replace_file(const char* path, std::string_view data) {
  std::string temp = std::string(path) + ".XXXXXX";
  FILE* stream = create_unique_file(temp.data());
  if (stream == nullptr) return false;
  int previous = _setmode(_fileno(stream), _O_BINARY);
  (void)previous;
  bool ok = std::fwrite(data.data(), 1, data.size(), stream) == data.size();
  int saved = errno;
  if (std::fclose(stream) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok) {
    if (MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    saved = set_errno_from_last_error();
  }
  DeleteFileA(temp.c_str());
  errno = saved;
  return false;
}

}  // namespace platform
