// This process on Windows: id, pausing, immediate exit, interrupt signals.
#include "platform/process.h"

#include "platform/windows/interrupt_event.h"

#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdlib>

namespace platform {

volatile std::sig_atomic_t interrupt_signal = 0;

namespace {

void (*interrupt_last_resort)() = nullptr;
HANDLE wake_event = nullptr;

void on_interrupt(int signal_number) {
  if (interrupt_signal != 0) {
    if (interrupt_last_resort != nullptr) interrupt_last_resort();
    _exit(130);
  }
  interrupt_signal = signal_number;
  if (wake_event != nullptr) SetEvent(wake_event);
  std::signal(signal_number, on_interrupt);
}

}  // namespace

void* interrupt_wake_event() { return wake_event; }

long current_process_id() { return static_cast<long>(GetCurrentProcessId()); }

void sleep_milliseconds(unsigned milliseconds) { Sleep(milliseconds); }

void exit_immediately(int status) { _exit(status); }

int remove_file(const char* path) { return _unlink(path); }

void install_interrupt_handlers(void (*last_resort)()) {
  interrupt_last_resort = last_resort;
  if (wake_event == nullptr) wake_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  static const int interrupt_signals[] = {SIGINT, SIGTERM};
  for (int signal_number : interrupt_signals) {
    if (std::signal(signal_number, on_interrupt) == SIG_IGN) std::signal(signal_number, SIG_IGN);
  }
}

void default_signal_disposition(int signal_number) { std::signal(signal_number, SIG_DFL); }

}  // namespace platform
