// The children that run recipe commands: starting them, the table of our own
// started children, waiting for any of them, and ending them.
#pragma once

namespace platform {

// One started child, or one start that failed (reported when it is waited for).
struct process_record {
  long pid = -1;       // the system's process number; -1 for a failed start
  int exit_value = 0;  // exit code once collected; for a failed start, its error number
  int end_signal = 0;  // the signal that ended the child, else 0
  int sys_error = 0;   // system error of the last failure on this record
  int error_kind = 0;  // 0 none, else one of the error kinds below
  bool collected = false;
};

// Why a record failed.  Only the Windows layer tells the first three apart;
// a start that the system refused is error_start_failed everywhere.
enum : int {
  error_wait_failed = 101,         // waiting for the child or reading its exit code failed
  error_program_unreadable = 102,  // the program file found could not be read
  error_no_command_line = 103,     // no command line or environment block could be built
  error_start_failed = 104,
};
// The most children registered at once; further starts are refused.
enum : unsigned { process_table_limit = 64 };

// Starts `argv` (argv[0] searched along the PATH of this process when it has
// no slash) with the environment `envp`; standard output and error go to
// `out_fd` and `err_fd` (-1: ours).  A program the system cannot start gives
// a registered record whose failure shows when it is waited for.  Null when
// the table is full.
process_record* start_process(char* const* argv, char* const* envp, int out_fd, int err_fd);
// The next ended (or failed-start) registered record, which leaves the table;
// null when nothing ended and `block` is off, when nothing is registered, or,
// with `stop_on_interrupt`, when an interrupt is pending.
process_record* wait_any_process(bool block, bool stop_on_interrupt);
// Frees a record that a wait returned.
void release_process(process_record* record);
// Sends `signal_number` to the child; 0 on success, else -1.
int kill_process(process_record* record, int signal_number);
// Sends `signal_number` to every started child not yet collected, for the
// last-resort clean-up that ends the process without waiting (async-signal-
// safe; nothing on a system whose children get the same console events).
void end_children_at_once(int signal_number);
// How many records are registered.
unsigned registered_process_count();
// The number of SIGTERM on this system (the signal that asks a child to end).
int termination_signal();

// Registered once at start-up by the layers above, for systems whose starts
// need them: `debug_word` and `jobs_bit` tell whether starts are traced, and
// `shell_expansion` gives an owned (std::free) expansion of the makefile's
// SHELL, the interpreter of a command naming a rooted program that the
// program search cannot find.  Both pointers stay valid for the whole run.
void install_start_hooks(const unsigned* debug_word, unsigned jobs_bit, char* (*shell_expansion)());

}  // namespace platform
