// Descriptor properties on Windows: identity by handle, console mode or file
// index; inheritance by the handle flag; text translation by _setmode.
#include "platform/descriptor.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

bool same_file(int first_fd, int second_fd) {
  HANDLE first = handle_of(first_fd);
  HANDLE second = handle_of(second_fd);
  if (first == INVALID_HANDLE_VALUE || second == INVALID_HANDLE_VALUE) return false;
  if (first == second) return true;
  DWORD type = GetFileType(first);
  if (type == FILE_TYPE_UNKNOWN || type != GetFileType(second)) return false;
  if (type == FILE_TYPE_CHAR) {
    DWORD first_mode;
    DWORD second_mode;
    return GetConsoleMode(first, &first_mode) && GetConsoleMode(second, &second_mode) &&
           first_mode == second_mode;
  }
  BY_HANDLE_FILE_INFORMATION first_info;
  BY_HANDLE_FILE_INFORMATION second_info;
  return GetFileInformationByHandle(first, &first_info) && GetFileInformationByHandle(second, &second_info) &&
         first_info.dwVolumeSerialNumber == second_info.dwVolumeSerialNumber &&
         first_info.nFileIndexHigh == second_info.nFileIndexHigh &&
         first_info.nFileIndexLow == second_info.nFileIndexLow &&
         first_info.dwFileAttributes == second_info.dwFileAttributes;
}

void make_not_inheritable(int fd) {
  HANDLE handle = handle_of(fd);
  if (handle != INVALID_HANDLE_VALUE) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
}

// The C runtime's descriptor table holds thousands, far more than the files
// of the 64 children a run can have at once.
unsigned descriptor_room(unsigned enough) { return enough; }

int set_binary_mode(FILE* stream) {
  std::fflush(stream);
  return _setmode(_fileno(stream), _O_BINARY);
}

void restore_mode(FILE* stream, int mode) {
  std::fflush(stream);
  if (mode != -1) _setmode(_fileno(stream), mode);
}

}  // namespace platform
