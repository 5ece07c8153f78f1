// Pipe children on Windows (the shell function): the child gets inheritable
// copies of our standard input and of the error handle, and the write end of
// an anonymous pipe as its standard output.  The record is not registered:
// only wait_pipe_child waits for it, never a recipe's wait.
#include "platform/pipe_process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/confinement.h"
#include "platform/windows/process_start.h"
#include "platform/windows/system_errno.h"

namespace platform {

namespace {

void report(const char* format, DWORD error) {
  std::fprintf(stderr, format, static_cast<long>(error));
  std::fflush(stderr);
}

}  // namespace

bool start_pipe_child(char* const* argv, char* const* envp, int error_fd, pipe_child* child) {
  child->process = -1;
  child->read_fd = -1;
  if (!may_start_process()) return false;
  HANDLE child_in = inheritable_copy(GetStdHandle(STD_INPUT_HANDLE), true);
  if (child_in == nullptr) {
    DWORD error = GetLastError();
    report("windows32_openpipe: DuplicateHandle(In) failed (e=%ld)\n", error);
    errno = errno_for_system_error(error);
    return false;
  }
  HANDLE child_err = inheritable_copy(handle_or_standard(error_fd, STD_ERROR_HANDLE), false);
  if (child_err == nullptr) {
    DWORD error = GetLastError();
    report("windows32_openpipe: DuplicateHandle(Err) failed (e=%ld)\n", error);
    CloseHandle(child_in);
    errno = errno_for_system_error(error);
    return false;
  }
  SECURITY_ATTRIBUTES security{};
  security.nLength = sizeof security;
  security.bInheritHandle = TRUE;
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &security, 0)) {
    DWORD error = GetLastError();
    report("CreatePipe() failed (e=%ld)\n", error);
    CloseHandle(child_in);
    CloseHandle(child_err);
    errno = errno_for_system_error(error);
    return false;
  }
  // Our end stays ours: a child holding it would keep nothing open, but a
  // later recipe child has no business with it either.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

  windows_process* record = process_init_fd(child_in, write_end, child_err);
  if (process_begin(record, argv, envp, argv[0]) != 0) {
    // The record keeps the system's error code in an int.
    int error_number = record->error_kind == error_no_command_line
                           ? E2BIG
                           : errno_for_system_error(static_cast<unsigned long>(record->sys_error));
    free_windows_process(record);  // closes the three child handles
    CloseHandle(read_end);
    errno = error_number;
    return false;
  }
  child->process = reinterpret_cast<intptr_t>(record->process_handle);
  record->process_handle = nullptr;
  free_windows_process(record);
  child->read_fd = _open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY | _O_BINARY);
  if (child->read_fd < 0) CloseHandle(read_end);
  return true;
}

void wait_pipe_child(pipe_child* child, int* exit_code, int* signal_number) {
  HANDLE process = reinterpret_cast<HANDLE>(child->process);
  DWORD code = 0;
  *exit_code = 0;
  *signal_number = 0;
  if (WaitForSingleObject(process, INFINITE) != WAIT_FAILED && GetExitCodeProcess(process, &code)) {
    if (code == static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) {
      *signal_number = 2;
    } else {
      *exit_code = static_cast<int>(code);
    }
  }
  CloseHandle(process);
  child->process = -1;
}

}  // namespace platform
