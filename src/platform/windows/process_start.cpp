// process_begin: the program search, the interpreter line of a script, the
// shell fall-back for rooted names, and CreateProcessA with the record's
// standard handles.
#include "platform/windows/process_start.h"

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/confinement.h"
#include "platform/windows/command_line_quote.h"
#include "platform/windows/env_block.h"
#include "platform/windows/program_search.h"

namespace platform {

namespace {

const unsigned* start_debug_word = nullptr;
unsigned start_jobs_bit = 0;
char* (*start_shell_expansion)() = nullptr;

// How much of a found program is read for an interpreter line.
constexpr DWORD script_head_size = 259;

// The value of the child's PATH: the first "PATH=" or "Path=" string.
const char* child_search_path(char* const* envp) {
  if (envp == nullptr) return nullptr;
  for (char* const* entry = envp; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "PATH=", 5) == 0 || std::strncmp(*entry, "Path=", 5) == 0) return *entry + 5;
  }
  return nullptr;
}

bool equal_ignoring_case(const std::string& left, const char* right) {
  size_t length = std::strlen(right);
  if (left.size() != length) return false;
  for (size_t at = 0; at < length; ++at) {
    char a = left[at];
    char b = right[at];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

std::string shell_interpreter() {
  char* value = start_shell_expansion();
  std::string shell = value != nullptr ? value : "";
  std::free(value);
  return shell;
}

void fail(windows_process* record, int kind, DWORD error) {
  record->error_kind = kind;
  record->sys_error = static_cast<int>(error);
}

void close_if_held(HANDLE* handle) {
  if (*handle != nullptr && *handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
  *handle = nullptr;
}

}  // namespace

void install_start_hooks(const unsigned* debug_word, unsigned jobs_bit, char* (*shell_expansion)()) {
  start_debug_word = debug_word;
  start_jobs_bit = jobs_bit;
  start_shell_expansion = shell_expansion;
}

bool debug_starts() { return start_debug_word != nullptr && (*start_debug_word & start_jobs_bit) != 0; }

HANDLE inheritable_copy(HANDLE source, bool for_input) {
  HANDLE self = GetCurrentProcess();
  HANDLE copy = nullptr;
  if (DuplicateHandle(self, source, self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) return copy;
  if (GetLastError() != ERROR_INVALID_HANDLE) return nullptr;
  // No such standard handle: the child gets the null device in its place.
  HANDLE null_device = CreateFileA("NUL", for_input ? GENERIC_READ : GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (null_device == INVALID_HANDLE_VALUE) return nullptr;
  BOOL copied = DuplicateHandle(self, null_device, self, &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
  DWORD error = GetLastError();
  CloseHandle(null_device);
  SetLastError(error);
  return copied ? copy : nullptr;
}

HANDLE handle_or_standard(int fd, DWORD standard) {
  if (fd < 0) return GetStdHandle(standard);
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

windows_process* process_init_fd(HANDLE child_stdin, HANDLE child_stdout, HANDLE child_stderr) {
  auto* record = new windows_process;
  record->child_stdin = child_stdin;
  record->child_stdout = child_stdout;
  record->child_stderr = child_stderr;
  return record;
}

namespace {

// How a command is started: the program found, the interpreter its line
// names (or the shell, for a rooted name found nowhere), and whether the
// found path is handed to CreateProcessA as the program name.
struct start_plan {
  std::string found;
  std::string interpreter;
  bool has_interpreter = false;
  bool name_given = false;
  const char* line_program = nullptr;
};

// Finds the program and reads what its first bytes say; false (with the
// record's error set) when the found file cannot be read.
bool plan_start(windows_process* record, const char* program, char* const* envp, std::vector<std::string>* args,
                start_plan* plan) {
  HANDLE file = static_cast<HANDLE>(search_executable(program, child_search_path(envp), &plan->found));
  if (file == nullptr) {
    if (program[0] == '/' && start_shell_expansion != nullptr) {
      // A Unix-rooted name that exists nowhere here is meant for the shell.
      plan->interpreter = shell_interpreter();
      plan->has_interpreter = true;
      plan->line_program = "-c";
      std::string joined;
      for (size_t index = 0; index < args->size(); ++index) {
        if (index != 0) joined.push_back(' ');
        joined += (*args)[index];
      }
      args->assign(1, joined);
    }
    return true;
  }
  plan->line_program = plan->found.c_str();
  char head[script_head_size];
  DWORD count = 0;
  BOOL read = ReadFile(file, head, script_head_size, &count, nullptr);
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!read || count < 2) {
    fail(record, error_program_unreadable, read ? 0 : error);
    return false;
  }
  plan->has_interpreter = script_interpreter(head, count, &plan->interpreter);
  plan->name_given = !plan->has_interpreter;
  if (!plan->has_interpreter && is_batch_path_with_blanks(plan->found) && !args->empty() &&
      equal_ignoring_case((*args)[0], program)) {
    // The command interpreter takes a batch path with blanks only quoted on
    // its own command line, not as the program name.
    (*args)[0] = plan->found;
    plan->name_given = false;
  }
  return true;
}

// CreateProcessA with the record's three handles; false with the record's
// error set.
bool create_child(windows_process* record, const char* name, std::string* line, char* const* envp) {
  std::string block;
  if (envp != nullptr) build_env_block(envp, &block);
  STARTUPINFOA startup;
  GetStartupInfoA(&startup);
  startup.dwFlags |= STARTF_USESTDHANDLES;
  startup.lpReserved = nullptr;
  startup.cbReserved2 = 0;
  startup.lpReserved2 = nullptr;
  startup.hStdInput = record->child_stdin;
  startup.hStdOutput = record->child_stdout;
  startup.hStdError = record->child_stderr;
  if (debug_starts()) {
    std::printf("CreateProcess(%s,%s,...)\n", name != nullptr ? name : "NULL", line->c_str());
    std::fflush(stdout);
  }
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(name, line->data(), nullptr, nullptr, TRUE, 0, envp != nullptr ? block.data() : nullptr,
                      nullptr, &startup, &info)) {
    fail(record, error_start_failed, GetLastError());
    std::fprintf(stderr, "process_begin: CreateProcess(%s, %s, ...) failed.\n", name != nullptr ? name : "NULL",
                 line->c_str());
    std::fflush(stderr);
    return false;
  }
  record->process_handle = info.hProcess;
  record->pid = static_cast<long>(info.dwProcessId);
  CloseHandle(info.hThread);
  return true;
}

}  // namespace

int process_begin(windows_process* record, char* const* argv, char* const* envp, const char* program) {
  if (!may_start_process()) {
    fail(record, error_start_failed, ERROR_ACCESS_DENIED);
    return -1;
  }
  std::vector<std::string> args;
  for (char* const* arg = argv; *arg != nullptr; ++arg) args.emplace_back(*arg);
  start_plan plan;
  if (!plan_start(record, program, envp, &args, &plan)) return -1;
  std::string line;
  if (!build_command_line(plan.has_interpreter ? plan.interpreter.c_str() : nullptr, plan.line_program, args,
                          &line)) {
    fail(record, error_no_command_line, 0);
    return -1;
  }
  if (!create_child(record, plan.name_given ? plan.found.c_str() : nullptr, &line, envp)) return -1;
  close_if_held(&record->child_stdin);
  close_if_held(&record->child_stdout);
  close_if_held(&record->child_stderr);
  return 0;
}

void free_windows_process(windows_process* record) {
  close_if_held(&record->process_handle);
  close_if_held(&record->child_stdin);
  close_if_held(&record->child_stdout);
  close_if_held(&record->child_stderr);
  delete record;
}

}  // namespace platform
