// This process on Windows: id, pausing, immediate exit, interrupt signals.
#include "platform/process.h"

#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdlib>

namespace platform {

long current_process_id() { return static_cast<long>(GetCurrentProcessId()); }

void sleep_milliseconds(unsigned milliseconds) { Sleep(milliseconds); }

void exit_immediately(int status) { _exit(status); }

int remove_file(const char* path) { return _unlink(path); }

void install_interrupt_handlers(void (*handler)(int)) {
  static const int interrupt_signals[] = {SIGINT, SIGTERM};
  for (int signal_number : interrupt_signals) {
    if (std::signal(signal_number, handler) == SIG_IGN) std::signal(signal_number, SIG_IGN);
  }
}

}  // namespace platform
