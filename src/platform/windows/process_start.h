// Starting one Windows child: the record of a start, the inheritable copies
// of the standard handles it receives, and process_begin, which finds the
// program, builds the command line and environment block and creates the
// process.  Windows layer only.
#pragma once

#include <windows.h>

#include "platform/child_process.h"

namespace platform {

// A start's record: the neutral fields and the handles behind them.
struct windows_process : process_record {
  HANDLE process_handle = nullptr;  // null when the start failed
  HANDLE child_stdin = nullptr;     // what the child receives; ours until it starts
  HANDLE child_stdout = nullptr;
  HANDLE child_stderr = nullptr;
};

// An inheritable copy of `source`; when the program has no such handle, of
// the device "NUL" opened for reading (`for_input`) or writing.  Null with
// the system error in GetLastError when none can be had.
HANDLE inheritable_copy(HANDLE source, bool for_input);
// The handle behind descriptor `fd`, or the standard handle `standard` when
// `fd` is -1.
HANDLE handle_or_standard(int fd, DWORD standard);
// A new record whose child will receive the three handles.
windows_process* process_init_fd(HANDLE child_stdin, HANDLE child_stdout, HANDLE child_stderr);
// Starts `argv` (the program `program`) with the environment `envp` (null:
// ours).  0 on success: the record holds the process and the child handles
// are closed.  -1 on failure, with sys_error and error_kind set; the child
// handles are then still the caller's.
int process_begin(windows_process* record, char* const* argv, char* const* envp, const char* program);
// Closes the handles a record still holds and frees it.
void free_windows_process(windows_process* record);
// True when starts are traced (debug output for jobs).
bool debug_starts();

}  // namespace platform
