// Starting programs on POSIX.  Every descriptor the program opens is
// close-on-exec, so a child gets 0-2 (and whatever is put there) only.
#include "platform/posix/spawn.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/confinement.h"

namespace platform {

namespace {

sigset_t caught_signals;
bool caught_signals_ready = false;
bool foreign_code = false;

sigset_t* caught() {
  if (!caught_signals_ready) {
    sigemptyset(&caught_signals);
    caught_signals_ready = true;
  }
  return &caught_signals;
}

// What a child needs to execute its program, prepared before the vfork:
// the child may not allocate.
struct exec_plan {
  const char* file = nullptr;         // the program, or the name to search along `search_path`
  const char* search_path = nullptr;  // PATH to search, null to execute `file` as it is
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  int out_fd = -1;
  int err_fd = -1;
  char* buffer = nullptr;            // room for one entry of PATH, a '/' and the name
  size_t path_limit = 0;             // entries this long or longer are passed over
  const sigset_t* caught = nullptr;  // the signals to set back to their default
};

// In the child: the caught signals (every handled one, once foreign code
// may have installed its own) go back to their default.
void reset_caught_signals(const sigset_t& caught_set) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (foreign_code) {
      struct sigaction now {};
      if (sigaction(signal_number, nullptr, &now) != 0) continue;  // one the C library keeps for itself
      if (now.sa_handler == SIG_IGN || now.sa_handler == SIG_DFL) continue;
    } else if (sigismember(&caught_set, signal_number) != 1) {
      continue;
    }
    sigaction(signal_number, &action, nullptr);
  }
}

// In the child: the search of execvp, without its retry of a script through
// the shell (the caller decides that).  An entry that cannot hold the
// program is passed over, the first other failure is the answer, and EACCES
// from any entry wins over a name found nowhere.  Returns the error number.
int exec_along_path(const exec_plan& plan) {
  const size_t file_size = std::strlen(plan.file) + 1;
  bool denied = false;
  int last = ENOENT;
  for (const char* entry = plan.search_path;;) {
    const char* end = std::strchr(entry, ':');
    if (end == nullptr) end = entry + std::strlen(entry);
    const size_t length = static_cast<size_t>(end - entry);
    if (length < plan.path_limit) {
      // An empty entry is the current directory: the name alone.
      std::memcpy(plan.buffer, entry, length);
      plan.buffer[length] = '/';
      std::memcpy(plan.buffer + length + (length > 0 ? 1 : 0), plan.file, file_size);
      execve(plan.buffer, plan.argv, plan.envp);
      last = errno;
      switch (last) {
        case EACCES:
          denied = true;
          break;
        case ENOENT:
        case ESTALE:
        case ENOTDIR:
        case ENODEV:
        case ETIMEDOUT:
          break;
        default:
          return last;
      }
    }
    if (*end == '\0') break;
    entry = end + 1;
  }
  return denied ? EACCES : last;
}

// The child shares our memory and stack until it executes its program (or
// fails to and leaves), so it makes only system calls, writes nothing of
// ours but `*error`, and never returns.  Every signal is blocked from before
// the vfork; the caught ones go back to their default before they are let
// through again, so none of our handlers can run in the child.  Ignored
// signals stay ignored.
[[noreturn]] void run_child(const exec_plan& plan, volatile int* error) {
  reset_caught_signals(*plan.caught);
  if ((plan.out_fd >= 0 && plan.out_fd != 1 && dup2(plan.out_fd, 1) < 0) ||
      (plan.err_fd >= 0 && plan.err_fd != 2 && dup2(plan.err_fd, 2) < 0)) {
    *error = errno;
    _exit(127);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (plan.search_path != nullptr) {
    *error = exec_along_path(plan);
  } else {
    execve(plan.file, plan.argv, plan.envp);
    *error = errno;
  }
  _exit(127);
}

pid_t start_child(const exec_plan& plan, volatile int* error) {
  pid_t pid = vfork();
  if (pid == 0) run_child(plan, error);
  return pid;
}

// The child gets no blocked signal; dispositions set to "ignore" at start
// stay ignored, caught ones return to default.  A set-up step that fails (a
// descriptor out of range) fails the start with its error number: a child
// with its output in the wrong place must never run.  A child that cannot
// execute its program leaves at once and is waited for here.
int spawn(const char* path, char* const* argv, char* const* envp, int out_fd, int err_fd, bool search,
          pid_t* pid) {
  exec_plan plan{path, nullptr, argv, envp, out_fd, err_fd, nullptr, 0};
  char buffer[PATH_MAX + NAME_MAX + 2];
  if (search && std::strchr(path, '/') == nullptr) {
    if (*path == '\0') return ENOENT;
    if (std::strlen(path) > NAME_MAX) return ENAMETOOLONG;
    const char* search_path = std::getenv("PATH");
    plan.search_path = search_path != nullptr ? search_path : "/bin:/usr/bin";
    plan.buffer = buffer;
    plan.path_limit = PATH_MAX;
  }
  plan.caught = caught();
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &previous);
  volatile int child_error = 0;
  pid_t child = start_child(plan, &child_error);
  const int start_error = child < 0 ? errno : child_error;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (child < 0) return start_error;
  if (start_error != 0) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return start_error;
  }
  *pid = child;
  return 0;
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

}  // namespace

void note_caught_signal(int signal_number) { sigaddset(caught(), signal_number); }

void note_foreign_code() { foreign_code = true; }

int spawn_program(char* const* argv, char* const* envp, int out_fd, int err_fd, pid_t* pid) {
  if (!may_start_process()) return errno;
  int rc = spawn(argv[0], argv, envp, out_fd, err_fd, true, pid);
  if (rc == ENOEXEC) rc = spawn_through_shell(argv, envp, out_fd, err_fd, pid);
  return rc;
}

}  // namespace platform
