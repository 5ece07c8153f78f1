// This process on Windows: id, pausing, immediate exit, interrupts.  The
// console delivers Ctrl-C and Ctrl-Break on a thread of its own; the handler
// there only records the interrupt and sets an event that wakes the main
// thread's waits.  The clean-up runs on the main thread at its safe points,
// as it does on POSIX, so it never races the code it interrupts.
#include "platform/process.h"

#include "platform/windows/interrupt_event.h"

#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <csignal>
#include <cstdlib>

namespace platform {

volatile std::sig_atomic_t interrupt_signal = 0;

namespace {

void (*interrupt_last_resort)() = nullptr;
volatile LONG last_resort_started = 0;
HANDLE wake_event = nullptr;

// Records the interrupt; a second one ends the process at once, from
// whichever thread it arrives on, after the last-resort clean-up (once).
void record_interrupt(int signal_number) {
  if (interrupt_signal != 0) {
    if (InterlockedExchange(&last_resort_started, 1) == 0 && interrupt_last_resort != nullptr) {
      interrupt_last_resort();
    }
    TerminateProcess(GetCurrentProcess(), 130);
  }
  interrupt_signal = signal_number;
  if (wake_event != nullptr) SetEvent(wake_event);
}

BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      record_interrupt(SIGINT);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the process as soon as this handler returns: let the
      // main thread clean up (it ends the process when done) within the time
      // the system grants.
      record_interrupt(SIGTERM);
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

// SIGTERM comes only from raise() on this system, on the main thread itself.
void on_signal(int signal_number) {
  record_interrupt(signal_number);
  std::signal(signal_number, on_signal);
}

}  // namespace

void* interrupt_wake_event() { return wake_event; }

long current_process_id() { return static_cast<long>(GetCurrentProcessId()); }

long parent_process_id() {
  // Windows keeps no parent link beyond the id recorded at creation, which
  // the process snapshot shows.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  DWORD self = GetCurrentProcessId();
  long parent = 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == self) {
      parent = static_cast<long>(entry.th32ParentProcessID);
      break;
    }
  }
  CloseHandle(snapshot);
  return parent;
}

void sleep_milliseconds(unsigned milliseconds) { Sleep(milliseconds); }

void exit_immediately(int status) { _exit(status); }

int remove_file(const char* path) { return _unlink(path); }

void write_error_text(const char* text, unsigned long length) {
  while (length > 0) {
    unsigned chunk = length > 65536 ? 65536u : static_cast<unsigned>(length);
    int written = _write(2, text, chunk);
    if (written <= 0) break;
    text += written;
    length -= static_cast<unsigned long>(written);
  }
}

void install_interrupt_handlers(void (*last_resort)()) {
  interrupt_last_resort = last_resort;
  // The event exists before the first interrupt can arrive, so the handler
  // never has to create it.
  if (wake_event == nullptr) wake_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // A process started with Ctrl-C ignored never gets the event: the system
  // keeps ignoring it for us.
  SetConsoleCtrlHandler(on_console_event, TRUE);
  if (std::signal(SIGTERM, on_signal) == SIG_IGN) std::signal(SIGTERM, SIG_IGN);
}

void default_signal_disposition(int signal_number) { std::signal(signal_number, SIG_DFL); }

}  // namespace platform
