// This process: its id, pausing, immediate exit, the signals that end it.
#pragma once

#include <csignal>

namespace platform {

// The number of an interrupt signal (SIGINT, SIGTERM) received and not yet
// dealt with; 0 when none.  Written only by the handler.
extern volatile std::sig_atomic_t interrupt_signal;

// The process id.
long current_process_id();
// The id of the process that started this one; 0 when it cannot be told.
long parent_process_id();
// Pauses the process for `milliseconds`.
void sleep_milliseconds(unsigned milliseconds);
// Ends the process at once: no exit hooks, no stdio flush (async-signal-safe).
[[noreturn]] void exit_immediately(int status);
// Deletes `path`; 0 on success, else -1 with errno set (async-signal-safe).
int remove_file(const char* path);
// Writes `length` bytes of `text` to standard error as they are, with no
// buffering (async-signal-safe; failures are ignored).
void write_error_text(const char* text, unsigned long length);
// Installs the handler of SIGINT, then SIGTERM (a signal that was being
// ignored stays ignored): it records the signal in interrupt_signal and wakes
// a blocking child wait, nothing more.  A second interrupt calls `last_resort`
// (which must be async-signal-safe) and ends the process at once with 130.
// The signals that end the process without an orderly clean-up on this
// system (POSIX: hang-up, quit, a closed output pipe) call `last_resort` too,
// then end the process the way the signal would have.  `last_resort` runs at
// most once.
void install_interrupt_handlers(void (*last_resort)());
// Gives `signal_number` its default disposition back.
void default_signal_disposition(int signal_number);

}  // namespace platform
