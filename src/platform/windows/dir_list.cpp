// Directory listings and file status on Windows: FindFirstFileA/FindNextFileA
// and the file attributes.
#include "platform/dir_list.h"

#include "platform/windows/file_attributes.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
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
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!file_attributes(path, &data)) return -1;
  status->is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return 0;
}

int lstat_path(const char* path, file_status* status) { return stat_path(path, status); }

// The system gives no file number without opening the directory, so
// listings are told apart by their full path (the device stays 0).
int dir_identity_of(const char* path, dir_identity* identity) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!file_attributes(path, &data)) return -1;
  identity->device = 0;
  identity->inode = 0;
  split_file_time(data.ftLastWriteTime, &identity->mtime_seconds, &identity->mtime_nanoseconds);
  return 0;
}

// Asked of the directory itself rather than of its drive's root: that also
// works on a drive whose root device this user may not open.
int file_system_kind(const char* path) {
  HANDLE directory = CreateFileA(path, FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (directory == INVALID_HANDLE_VALUE) return fs_other;
  wchar_t name[MAX_PATH + 1];
  BOOL known =
      GetVolumeInformationByHandleW(directory, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1);
  CloseHandle(directory);
  if (!known) return fs_other;
  if (std::wcscmp(name, L"FAT") == 0) return fs_fat;
  if (std::wcscmp(name, L"NTFS") == 0) return fs_ntfs;
  return fs_other;
}

}  // namespace platform
