// Pipe children on Windows: CreateProcessA with inheritable copies of the
// standard handles and the write end of an anonymous pipe.
#include "platform/pipe_process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Appends one argument quoted so the child's run-time library splits it back
// out unchanged: backslashes count only before a quote.
void append_quoted(std::string* line, const char* arg) {
  if (*arg != '\0' && std::strpbrk(arg, " \t\"") == nullptr) {
    line->append(arg);
    return;
  }
  line->push_back('"');
  size_t backslashes = 0;
  for (const char* at = arg; *at; ++at) {
    if (*at == '\\') {
      ++backslashes;
      continue;
    }
    if (*at == '"') backslashes = backslashes * 2 + 1;
    line->append(backslashes, '\\');
    backslashes = 0;
    line->push_back(*at);
  }
  line->append(backslashes * 2, '\\');
  line->push_back('"');
}

std::string command_line(char* const* argv) {
  std::string line;
  for (char* const* arg = argv; *arg; ++arg) {
    if (arg != argv) line.push_back(' ');
    append_quoted(&line, *arg);
  }
  return line;
}

// "NAME=value\0...\0\0" as CreateProcessA takes it.
std::string environment_block(char* const* envp) {
  std::string block;
  for (char* const* entry = envp; *entry; ++entry) {
    block.append(*entry);
    block.push_back('\0');
  }
  block.push_back('\0');
  block.push_back('\0');
  return block;
}

HANDLE inheritable_copy(HANDLE handle) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return INVALID_HANDLE_VALUE;
  HANDLE self = GetCurrentProcess();
  if (!DuplicateHandle(self, handle, self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return INVALID_HANDLE_VALUE;
  }
  return copy;
}

void close_if_open(HANDLE handle) {
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
}

void set_errno_from_system() {
  DWORD error = GetLastError();
  errno = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? ENOENT : EIO;
}

}  // namespace

bool start_pipe_child(char* const* argv, char* const* envp, int error_fd, pipe_child* child) {
  SECURITY_ATTRIBUTES security{};
  security.nLength = sizeof security;
  security.bInheritHandle = TRUE;
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &security, 0)) {
    set_errno_from_system();
    return false;
  }
  // Only the child's end is inherited.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  HANDLE error_handle = error_fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(error_fd))
                                      : GetStdHandle(STD_ERROR_HANDLE);
  HANDLE child_in = inheritable_copy(GetStdHandle(STD_INPUT_HANDLE));
  HANDLE child_err = inheritable_copy(error_handle);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = write_end;
  startup.hStdError = child_err;
  PROCESS_INFORMATION info{};
  std::string line = command_line(argv);
  std::string block = environment_block(envp);
  BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, block.data(), nullptr,
                                &startup, &info);
  if (!started) set_errno_from_system();
  int saved_errno = errno;
  close_if_open(child_in);
  close_if_open(child_err);
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    errno = saved_errno;
    return false;
  }
  CloseHandle(info.hThread);
  child->process = reinterpret_cast<intptr_t>(info.hProcess);
  child->read_fd = _open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY | _O_BINARY);
  return true;
}

void wait_pipe_child(pipe_child* child, int* exit_code, int* signal_number) {
  HANDLE process = reinterpret_cast<HANDLE>(child->process);
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  *exit_code = static_cast<int>(code);
  *signal_number = 0;
  child->process = -1;
}

}  // namespace platform
