// Pipe children on POSIX: spawn_program with the pipe's write end on
// descriptor 1.  Every descriptor the program opens is close-on-exec, so the
// child gets 0-2 and nothing else; the wait names our own child, never any.
#include "platform/pipe_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"
#include "platform/posix/spawn.h"

namespace platform {

bool start_pipe_child(char* const* argv, char* const* envp, int error_fd, pipe_child* child) {
  if (!may_start_process()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid;
  int rc = spawn_program(argv, envp, fds[1], error_fd, &pid);
  bool started = rc == 0;
  int saved_errno = rc;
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
