// This process: its id, pausing, immediate exit, the signals that end it.
#pragma once

namespace platform {

// The process id.
long current_process_id();
// Pauses the process for `milliseconds`.
void sleep_milliseconds(unsigned milliseconds);
// Ends the process at once: no exit hooks, no stdio flush (async-signal-safe).
[[noreturn]] void exit_immediately(int status);
// Deletes `path`; 0 on success, else -1 with errno set (async-signal-safe).
int remove_file(const char* path);
// Installs `handler` for SIGINT, then SIGTERM; a signal that was being
// ignored stays ignored.
void install_interrupt_handlers(void (*handler)(int));

}  // namespace platform
