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
volatile std::sig_atomic_t last_resort_started = 0;

// Every signal whose handler ends the run: each is blocked while any of these
// handlers runs, so a second one waits until the first is done.
constexpr int interrupt_signals[] = {SIGINT, SIGTERM};
constexpr int ending_signals[] = {SIGHUP, SIGQUIT, SIGPIPE};

void run_last_resort() {
  if (last_resort_started != 0) return;
  last_resort_started = 1;
  if (interrupt_last_resort != nullptr) interrupt_last_resort();
}

// Only a flag and a byte in the wake pipe: the clean-up needs the heap and
// stdio, which the interrupted code may hold, so it runs on the main path.
// A second interrupt (timeout(1) sends its signal to the process and then to
// its whole group) cannot wait for that path any longer.
void on_interrupt(int signal_number) {
  if (interrupt_signal != 0) {
    run_last_resort();
    _exit(130);
  }
  interrupt_signal = signal_number;
  wake_waiter();
}

// Hang-up, quit and a closed output pipe end the run at once, the way the
// signal would have, after the last-resort clean-up.
void on_ending_signal(int signal_number) {
  run_last_resort();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  raise(signal_number);
  // Blocked while this handler runs: let it through now.
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  _exit(128 + signal_number);
}

// Installs `handler` for `signal_number` unless the signal is ignored (a run
// under nohup keeps ignoring hang-ups).
void install_handler(int signal_number, void (*handler)(int), const sigset_t& blocked) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  action.sa_mask = blocked;
  sigaction(signal_number, &action, &previous);
  if (previous.sa_handler == SIG_IGN) sigaction(signal_number, &previous, nullptr);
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

void write_error_text(const char* text, unsigned long length) {
  int saved = errno;
  while (length > 0) {
    ssize_t written = write(STDERR_FILENO, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    text += written;
    length -= static_cast<unsigned long>(written);
  }
  errno = saved;
}

void install_interrupt_handlers(void (*last_resort)()) {
  interrupt_last_resort = last_resort;
  // The pipe exists before the first signal can arrive, so the handler never
  // has to create it.
  ensure_wake_pipe();
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal_number : interrupt_signals) sigaddset(&blocked, signal_number);
  for (int signal_number : ending_signals) sigaddset(&blocked, signal_number);
  for (int signal_number : interrupt_signals) install_handler(signal_number, on_interrupt, blocked);
  for (int signal_number : ending_signals) install_handler(signal_number, on_ending_signal, blocked);
}

void default_signal_disposition(int signal_number) { signal(signal_number, SIG_DFL); }

}  // namespace platform
