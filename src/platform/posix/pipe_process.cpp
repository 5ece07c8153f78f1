// Pipe children on POSIX: posix_spawn with the pipe's write end on descriptor
// 1.  Every descriptor the program opens is close-on-exec, so the child gets
// 0-2 and nothing else; the wait names our own child, never any child.
#include "platform/pipe_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"

namespace platform {

namespace {

// The child starts with no signal blocked, whatever the program blocks
// around its own bookkeeping.
bool spawn(char* const* argv, char* const* envp, int out_fd, int error_fd, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  if (error_fd >= 0 && error_fd != 2) posix_spawn_file_actions_adddup2(&actions, error_fd, 2);
  int rc = posix_spawnp(pid, argv[0], &actions, &attributes, argv, envp);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) errno = rc;
  return rc == 0;
}

}  // namespace

bool start_pipe_child(char* const* argv, char* const* envp, int error_fd, pipe_child* child) {
  if (!may_start_process()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid;
  bool started = spawn(argv, envp, fds[1], error_fd, &pid);
  int saved_errno = errno;
  close(fds[1]);
  if (!started) {
    close(fds[0]);
    errno = saved_errno;
    return false;
  }
  child->process = pid;
  child->read_fd = fds[0];
  return true;
}

void wait_pipe_child(pipe_child* child, int* exit_code, int* signal_number) {
  int status = 0;
  pid_t pid = static_cast<pid_t>(child->process);
  while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
  *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  *signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  child->process = -1;
}

}  // namespace platform
