// The self-pipe of the child wait.  poll() sleeps on its read end; a signal
// handler writes a byte, so a child that ends (or an interrupt that arrives)
// between the last check and the sleep still wakes it: no busy loop, no
// timeout, no lost wake-up.
#include "platform/posix/wake_pipe.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

int wake_fds[2] = {-1, -1};

void on_child_end(int) { wake_waiter(); }

void drain_wake_pipe() {
  char drain[64];
  while (read(wake_fds[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace

bool ensure_wake_pipe() {
  if (wake_fds[0] >= 0) return true;
  if (pipe2(wake_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_fds[0] = wake_fds[1] = -1;
    return false;
  }
  struct sigaction action {};
  action.sa_handler = on_child_end;
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCHLD, &action, nullptr);
  return true;
}

void wake_waiter() {
  if (wake_fds[1] < 0) return;
  int saved = errno;
  char byte = 0;
  ssize_t written = write(wake_fds[1], &byte, 1);  // a full pipe is awake already
  (void)written;
  errno = saved;
}

void wait_for_wake() {
  // Children are only started once the pipe exists (start_process refuses
  // otherwise), so a registered child always has a pipe to wake us.
  pollfd watched{wake_fds[0], POLLIN, 0};
  while (poll(&watched, 1, -1) == -1 && errno == EINTR) {
    // A handler ran; its byte is in the pipe, poll again to see it.
  }
  drain_wake_pipe();
}

int wait_for_wake_or_readable(int fd) {
  pollfd watched[2] = {{fd, POLLIN, 0}, {wake_fds[0], POLLIN, 0}};
  nfds_t count = wake_fds[0] >= 0 ? 2 : 1;
  for (;;) {
    int ready = poll(watched, count, -1);
    if (ready == -1 && errno == EINTR) continue;  // its byte is in the pipe now
    if (ready == -1) return -1;
    if (count == 2 && watched[1].revents != 0) {
      // Emptied before the caller reaps: a child ending after this writes a
      // new byte, so the next sleep cannot miss it.
      drain_wake_pipe();
      return 0;
    }
    if (watched[0].revents != 0) return 1;
  }
}

}  // namespace platform
