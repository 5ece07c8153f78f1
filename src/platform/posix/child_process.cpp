// Children on POSIX: posix_spawn with argv unchanged, a table of our own
// children polled with waitpid(pid, WNOHANG) (never waitpid(-1), which would
// steal the children of the shell function or of a loaded object), and one
// blocking wait that sleeps in poll() on the self-pipe that the SIGCHLD and
// interrupt handlers write.  A byte written between the last waitpid and
// poll() is still in the pipe, so no wake-up is lost.
#include "platform/child_process.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/wake_pipe.h"
#include "platform/process.h"

extern char** environ;

namespace platform {

namespace {

std::vector<process_record*> table;  // in start order

// The child gets no blocked signal; dispositions set to "ignore" at start
// stay ignored (posix_spawn keeps them), caught ones return to default.
int spawn(const char* path, char* const* argv, char* const* envp, int out_fd, int err_fd, bool search,
          pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  if (out_fd >= 0 && out_fd != 1) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  if (err_fd >= 0 && err_fd != 2) posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  int rc = search ? posix_spawnp(pid, path, &actions, &attributes, argv, envp)
                  : posix_spawn(pid, path, &actions, &attributes, argv, envp);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

// The file a name without slash stands for along PATH (as posix_spawnp
// found it), for the retry through the shell.
std::string search_path(const char* name) {
  if (std::strchr(name, '/') != nullptr) return name;
  const char* path = std::getenv("PATH");
  if (path == nullptr) path = "/bin:/usr/bin";
  for (;;) {
    const char* end = std::strchr(path, ':');
    size_t length = end != nullptr ? static_cast<size_t>(end - path) : std::strlen(path);
    std::string candidate = length == 0 ? std::string(".") : std::string(path, length);
    candidate += '/';
    candidate += name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == nullptr) return name;
    path = end + 1;
  }
}

// A script without "#!" cannot be executed by the system; the shell runs it,
// as a shell would.
int spawn_through_shell(char* const* argv, char* const* envp, int out_fd, int err_fd, pid_t* pid) {
  std::string script = search_path(argv[0]);
  std::vector<char*> shell_argv;
  shell_argv.push_back(const_cast<char*>("/bin/sh"));
  shell_argv.push_back(script.data());
  for (char* const* arg = argv + 1; *arg != nullptr; ++arg) shell_argv.push_back(*arg);
  shell_argv.push_back(nullptr);
  return spawn("/bin/sh", shell_argv.data(), envp, out_fd, err_fd, false, pid);
}

// Collects the record's child when it has ended; true when it has.
bool try_collect(process_record* record) {
  if (record->pid < 0) return true;  // a failed start ends at once
  int status = 0;
  pid_t got;
  do {
    got = waitpid(static_cast<pid_t>(record->pid), &status, WNOHANG);
  } while (got == -1 && errno == EINTR);
  if (got == 0) return false;
  if (got == -1) {
    // Someone else reaped it; it ended, but how is unknown.
    record->sys_error = errno;
    record->exit_value = 127;
  } else if (WIFSIGNALED(status)) {
    record->end_signal = WTERMSIG(status);
  } else if (WIFEXITED(status)) {
    record->exit_value = WEXITSTATUS(status);
  } else {
    return false;  // stopped or continued: still ours to wait for
  }
  record->collected = true;
  return true;
}

process_record* take(size_t index) {
  process_record* record = table[index];
  table.erase(table.begin() + static_cast<long>(index));
  return record;
}

}  // namespace

process_record* start_process(char* const* argv, char* const* envp, int out_fd, int err_fd) {
  if (table.size() >= process_table_limit || !ensure_wake_pipe()) return nullptr;
  auto* record = new process_record;
  pid_t pid = -1;
  int rc = spawn(argv[0], argv, envp, out_fd, err_fd, true, &pid);
  if (rc == ENOEXEC) rc = spawn_through_shell(argv, envp, out_fd, err_fd, &pid);
  if (rc != 0) {
    record->error_kind = error_start_failed;
    record->sys_error = rc;
    record->exit_value = rc;
  } else {
    record->pid = static_cast<long>(pid);
  }
  table.push_back(record);
  return record;
}

process_record* wait_any_process(bool block, bool stop_on_interrupt) {
  for (;;) {
    if (table.empty()) return nullptr;
    for (size_t index = 0; index < table.size(); ++index) {
      if (try_collect(table[index])) return take(index);
    }
    if (!block || (stop_on_interrupt && interrupt_signal != 0)) return nullptr;
    wait_for_wake();
  }
}

void release_process(process_record* record) { delete record; }

int kill_process(process_record* record, int signal_number) {
  if (record->pid < 0 || record->collected) return -1;
  return kill(static_cast<pid_t>(record->pid), signal_number) == 0 ? 0 : -1;
}

unsigned registered_process_count() { return static_cast<unsigned>(table.size()); }

int termination_signal() { return SIGTERM; }

}  // namespace platform
