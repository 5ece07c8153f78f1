// This process on POSIX: id, pausing, immediate exit, interrupt signals.
#include "platform/process.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/confinement.h"
#include "platform/posix/wake_pipe.h"

namespace platform {

volatile std::sig_atomic_t interrupt_signal = 0;

namespace {

void (*interrupt_last_resort)() = nullptr;

// Only a flag and a byte in the wake pipe: the clean-up needs the heap and
// stdio, which the interrupted code may hold, so it runs on the main path.
void on_interrupt(int signal_number) {
  if (interrupt_signal != 0) {
    if (interrupt_last_resort != nullptr) interrupt_last_resort();
    _exit(130);
  }
  interrupt_signal = signal_number;
  wake_waiter();
}

}  // namespace

long current_process_id() { return static_cast<long>(getpid()); }

long parent_process_id() { return static_cast<long>(getppid()); }

void sleep_milliseconds(unsigned milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) == -1 && errno == EINTR) {
  }
}

void exit_immediately(int status) { _exit(status); }

// The confinement check allocates only while confinement is on, which no
// run that handles signals turns on.
int remove_file(const char* path) { return may_reach_path(path) ? unlink(path) : -1; }

void install_interrupt_handlers(void (*last_resort)()) {
  interrupt_last_resort = last_resort;
  // The pipe exists before the first signal can arrive, so the handler never
  // has to create it.
  ensure_wake_pipe();
  static const int interrupt_signals[] = {SIGINT, SIGTERM};
  for (int signal_number : interrupt_signals) {
    struct sigaction action{};
    struct sigaction previous{};
    action.sa_handler = on_interrupt;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, &previous);
    if (previous.sa_handler == SIG_IGN) sigaction(signal_number, &previous, nullptr);
  }
}

void default_signal_disposition(int signal_number) { signal(signal_number, SIG_DFL); }

}  // namespace platform
