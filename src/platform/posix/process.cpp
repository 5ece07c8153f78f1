// This process on POSIX: id, pausing, immediate exit, interrupt signals.
#include "platform/process.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"

namespace platform {

long current_process_id() { return static_cast<long>(getpid()); }

void sleep_milliseconds(unsigned milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) == -1 && errno == EINTR) {
  }
}

void exit_immediately(int status) { _exit(status); }

// The confinement check allocates only while confinement is on, which no
// run that handles signals turns on.
int remove_file(const char* path) { return may_reach_path(path) ? unlink(path) : -1; }

void install_interrupt_handlers(void (*handler)(int)) {
  static const int interrupt_signals[] = {SIGINT, SIGTERM};
  for (int signal_number : interrupt_signals) {
    struct sigaction action{};
    struct sigaction previous{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, &previous);
    if (previous.sa_handler == SIG_IGN) sigaction(signal_number, &previous, nullptr);
  }
}

}  // namespace platform
