// Directory listings and file status on Windows: FindFirstFileA/FindNextFileA
// and the file attributes; makefiles open in text mode, not inherited.
#include "platform/dir_list.h"

#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

struct dir_stream {
  std::string pattern;  // the directory name, a separator, "*"
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA found;
};

dir_stream* open_dir_stream(const char* name) {
  file_status status;
  if (name == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  if (stat_path(name, &status) != 0) return nullptr;
  if (!status.is_directory) {
    errno = ENOTDIR;
    return nullptr;
  }
  dir_stream* stream = new dir_stream;
  stream->pattern = name;
  if (stream->pattern.empty() || (stream->pattern.back() != '/' && stream->pattern.back() != '\\')) {
    stream->pattern += '/';
  }
  stream->pattern += '*';
  return stream;
}

// The end of a listing is reported like any failed call: no error set.
const char* read_dir_stream(dir_stream* stream) {
  errno = 0;
  if (stream->search == INVALID_HANDLE_VALUE) {
    stream->search = FindFirstFileA(stream->pattern.c_str(), &stream->found);
    if (stream->search == INVALID_HANDLE_VALUE) return nullptr;
  } else if (!FindNextFileA(stream->search, &stream->found)) {
    return nullptr;
  }
  return stream->found.cFileName;
}

void close_dir_stream(dir_stream* stream) {
  if (stream->search != INVALID_HANDLE_VALUE) FindClose(stream->search);
  delete stream;
}

int stat_path(const char* path, file_status* status) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    errno = ENOENT;
    return -1;
  }
  status->is_directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return 0;
}

int lstat_path(const char* path, file_status* status) { return stat_path(path, status); }

// The CRT gives no file numbers (st_ino is 0), so listings are told apart
// by their path; times come in whole seconds.
int dir_identity_of(const char* path, dir_identity* identity) {
  struct _stat64 info;
  if (_stat64(path, &info) != 0) return -1;
  identity->device = static_cast<uint64_t>(info.st_dev);
  identity->inode = 0;
  identity->mtime_seconds = static_cast<int64_t>(info.st_mtime);
  identity->mtime_nanoseconds = 0;
  return 0;
}

int file_system_kind(const char* path) {
  std::string root(path, path[0] && path[1] && path[2] ? 3 : std::strlen(path));
  char name[MAX_PATH + 1];
  if (!GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, sizeof name)) {
    return fs_other;
  }
  if (std::strcmp(name, "FAT") == 0) return fs_fat;
  if (std::strcmp(name, "NTFS") == 0) return fs_ntfs;
  return fs_other;
}

FILE* open_makefile_stream(const char* name) {
  file_status status;
  if (stat_path(name, &status) == 0 && status.is_directory) {
    errno = EISDIR;
    return nullptr;
  }
  FILE* stream = std::fopen(name, "rt");
  if (stream != nullptr) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle != INVALID_HANDLE_VALUE) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  }
  return stream;
}

}  // namespace platform
