// Makefiles on Windows: the attributes (kind, time, size) by name, then the
// C runtime's text mode, which turns CR LF into LF and stops at Ctrl-Z as the
// system's own tools do.
#include "platform/makefile_stream.h"

#include "platform/windows/file_attributes.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

namespace platform {

struct makefile_stream {
  FILE* file = nullptr;
};

namespace {

// The time and size of the open file, for a name whose attributes the system
// would not give (a device name such as NUL opens all the same).
void status_from_handle(HANDLE handle, makefile_status* status) {
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return;
  int64_t nanoseconds = 0;
  split_file_time(info.ftLastWriteTime, &status->mtime.seconds, &nanoseconds);
  status->mtime.nanoseconds = static_cast<long>(nanoseconds);
  status->timed = true;
  if (GetFileType(handle) == FILE_TYPE_DISK) {
    status->size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  }
}

}  // namespace

// A directory cannot be opened as a file here and would fail with EACCES:
// its attributes say what it is first, so the caller reports EISDIR.
makefile_stream* open_makefile_stream(const char* name, makefile_status* status) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  const bool known = file_attributes(name, &data);
  if (known && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return nullptr;
  }
  FILE* file = std::fopen(name, "rt");
  if (file == nullptr) return nullptr;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle != INVALID_HANDLE_VALUE) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  if (known) {
    int64_t nanoseconds = 0;
    split_file_time(data.ftLastWriteTime, &status->mtime.seconds, &nanoseconds);
    status->mtime.nanoseconds = static_cast<long>(nanoseconds);
    status->timed = true;
    status->size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  } else {
    status_from_handle(handle, status);
  }
  return new makefile_stream{file};
}

long read_makefile_stream(makefile_stream* stream, char* buffer, size_t size) {
  errno = 0;
  size_t got = std::fread(buffer, 1, size, stream->file);
  if (got == 0 && std::ferror(stream->file)) {
    if (errno == 0) errno = EIO;
    return -1;
  }
  return static_cast<long>(got);
}

void close_makefile_stream(makefile_stream* stream) {
  std::fclose(stream->file);
  delete stream;
}

}  // namespace platform
