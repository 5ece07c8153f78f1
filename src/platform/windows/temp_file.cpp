// Temporary files on Windows: files created new with delete-on-close in the
// temporary directory, and template names filled in and created exclusively.
#include "platform/temp_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/windows/system_dirs.h"
#include "platform/windows/system_errno.h"

namespace platform {

namespace {

unsigned temp_counter = 0;

// The system's temporary directory with a trailing separator, or "" (the
// current directory) when it cannot be had.
std::string temp_directory() {
  std::string dir = system_temp_directory();
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir;
}

// Creates "<dir>qormake_tmpf<pid>-<counter>.tmp", moving to the next counter
// while a name exists; INVALID_HANDLE_VALUE with errno set when the
// directory refuses (EEXIST when every name is taken).
HANDLE create_in(const std::string& dir) {
  char suffix[48];
  for (unsigned tries = 0; tries < 0x10000; ++tries) {
    temp_counter = (temp_counter % 0xFFFF) + 1;
    std::snprintf(suffix, sizeof suffix, "qormake_tmpf%lu-%x.tmp", GetCurrentProcessId(), temp_counter);
    std::string path = dir + suffix;
    HANDLE handle = CreateFileA(
        path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      errno = errno_for_system_error(error);
      return INVALID_HANDLE_VALUE;
    }
  }
  errno = EEXIST;
  return INVALID_HANDLE_VALUE;
}

}  // namespace

int open_anonymous_temp() {
  HANDLE handle = create_in(temp_directory());
  // A directory that refuses (missing, not writable, ...) is left for the
  // current one; a directory whose every name is taken gives up.
  if (handle == INVALID_HANDLE_VALUE && errno != EEXIST) handle = create_in(std::string());
  if (handle == INVALID_HANDLE_VALUE) return -1;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

FILE* create_unique_file(char* name) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  size_t length = std::strlen(name);
  if (length < 6 || std::strcmp(name + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  char* suffix = name + length - 6;
  unsigned long long seed = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
  for (unsigned tries = 0; tries < 10000; ++tries) {
    unsigned long long value = seed + tries * 7919ULL + (++temp_counter);
    for (int i = 0; i < 6; ++i) {
      suffix[i] = letters[value % 36];
      value /= 36;
    }
    int fd = _open(name, _O_CREAT | _O_EXCL | _O_WRONLY | _O_NOINHERIT | _O_TEXT, _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      FILE* stream = _fdopen(fd, "w");
      if (stream == nullptr) {
        int saved = errno;
        _close(fd);
        _unlink(name);
        errno = saved;
      }
      return stream;
    }
    if (errno != EEXIST) return nullptr;
  }
  errno = EEXIST;
  return nullptr;
}

long long seek_to_end(int fd) { return _lseeki64(fd, 0, SEEK_END); }

bool seek_to_start(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0; }

bool write_all(int fd, const char* data, size_t length) {
  while (length > 0) {
    unsigned chunk = length > 0x40000000 ? 0x40000000u : static_cast<unsigned>(length);
    int written = _write(fd, data, chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

long read_some(int fd, char* buffer, size_t capacity) {
  unsigned chunk = capacity > 0x40000000 ? 0x40000000u : static_cast<unsigned>(capacity);
  int count;
  do {
    count = _read(fd, buffer, chunk);
  } while (count < 0 && errno == EINTR);
  return count;
}

void truncate_to_empty(int fd) { _chsize_s(fd, 0); }

void close_fd(int fd) { _close(fd); }

}  // namespace platform
