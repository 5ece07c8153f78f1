// Starting programs on POSIX.  Every descriptor the program opens is
// close-on-exec, so a child gets 0-2 (and whatever is put there) only.
#include "platform/posix/spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/confinement.h"

namespace platform {

namespace {

// The child gets no blocked signal; dispositions set to "ignore" at start
// stay ignored (posix_spawn keeps them), caught ones return to default.
// A set-up step that fails (no memory, a descriptor out of range) fails the
// start with its error number: a child with its output in the wrong place
// must never run.
int spawn(const char* path, char* const* argv, char* const* envp, int out_fd, int err_fd, bool search,
          pid_t* pid) {
  posix_spawn_file_actions_t actions;
  int rc = posix_spawn_file_actions_init(&actions);
  if (rc != 0) return rc;
  posix_spawnattr_t attributes;
  rc = posix_spawnattr_init(&attributes);
  if (rc != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return rc;
  }
  sigset_t none;
  sigemptyset(&none);
  rc = posix_spawnattr_setsigmask(&attributes, &none);
  if (rc == 0) rc = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  if (rc == 0 && out_fd >= 0 && out_fd != 1) rc = posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  if (rc == 0 && err_fd >= 0 && err_fd != 2) rc = posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  if (rc == 0) {
    rc = search ? posix_spawnp(pid, path, &actions, &attributes, argv, envp)
                : posix_spawn(pid, path, &actions, &attributes, argv, envp);
  }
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

}  // namespace

int spawn_program(char* const* argv, char* const* envp, int out_fd, int err_fd, pid_t* pid) {
  if (!may_start_process()) return errno;
  int rc = spawn(argv[0], argv, envp, out_fd, err_fd, true, pid);
  if (rc == ENOEXEC) rc = spawn_through_shell(argv, envp, out_fd, err_fd, pid);
  return rc;
}

}  // namespace platform
