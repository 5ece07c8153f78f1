// Recipe children on Windows: a table of at most 64 records (the most handles
// one WaitForMultipleObjects watches), in start order.  A start that fails
// still gets a record; the next wait hands it out at once, so the job layer
// sees every failure where it sees an exit.
#include "platform/child_process.h"

#include <windows.h>

#include <csignal>
#include <cstdio>
#include <vector>

#include "platform/process.h"
#include "platform/windows/interrupt_event.h"
#include "platform/windows/process_start.h"
#include "platform/windows/process_table.h"

namespace platform {

namespace {

std::vector<windows_process*> table;  // in start order
unsigned failed_starts_pending = 0;

// How long one slice of a wait lasts when the table is full and leaves no
// room for the interrupt event beside the children.
constexpr DWORD full_table_slice_ms = 100;

windows_process* take(size_t index) {
  windows_process* record = table[index];
  table.erase(table.begin() + static_cast<long>(index));
  return record;
}

// Marks a record whose end could not be learnt.  Its exit value is the
// system error (never 0): a child whose end is unknown has not succeeded.
void fail_wait(windows_process* record) {
  record->collected = true;
  record->error_kind = error_wait_failed;
  record->sys_error = static_cast<int>(GetLastError());
  record->exit_value = record->sys_error != 0 ? record->sys_error : -1;
}

// Reads how the record's process ended.
void collect(windows_process* record) {
  record->collected = true;
  DWORD code = 0;
  if (WaitForSingleObject(record->process_handle, INFINITE) == WAIT_FAILED ||
      !GetExitCodeProcess(record->process_handle, &code)) {
    fail_wait(record);
    return;
  }
  if (code == static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) {
    record->end_signal = SIGINT;
  } else {
    record->exit_value = static_cast<int>(code);
  }
}

// A failed start not yet handed out, which goes before any wait.
process_record* next_failed_start() {
  for (size_t index = 0; index < table.size(); ++index) {
    if (table[index]->process_handle == nullptr) {
      --failed_starts_pending;
      windows_process* record = take(index);
      record->collected = true;
      return record;
    }
  }
  failed_starts_pending = 0;
  return nullptr;
}

enum : long { nothing_ended = -1, wait_failed = -2 };

// The index of an ended child, table.size() for the interrupt event,
// nothing_ended when nothing ended within `timeout`, or wait_failed.
long wait_for_children(bool with_event, DWORD timeout) {
  std::vector<HANDLE> handles;
  for (windows_process* record : table) handles.push_back(record->process_handle);
  if (with_event) handles.push_back(static_cast<HANDLE>(interrupt_wake_event()));
  DWORD status = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, timeout);
  if (status == WAIT_TIMEOUT) return nothing_ended;
  if (status == WAIT_FAILED) return wait_failed;
  return static_cast<long>(status - WAIT_OBJECT_0);
}

}  // namespace

process_record* start_process(char* const* argv, char* const* envp, int out_fd, int err_fd) {
  if (table.size() >= process_table_limit) {
    if (debug_starts()) {
      std::printf("process_easy: All process slots used up\n");
      std::fflush(stdout);
    }
    return nullptr;
  }
  struct standard_copy {
    HANDLE source;
    bool for_input;
    const char* name;
  };
  const standard_copy wanted[] = {{GetStdHandle(STD_INPUT_HANDLE), true, "In"},
                                  {handle_or_standard(out_fd, STD_OUTPUT_HANDLE), false, "Out"},
                                  {handle_or_standard(err_fd, STD_ERROR_HANDLE), false, "Err"}};
  HANDLE copies[3] = {nullptr, nullptr, nullptr};
  for (int which = 0; which < 3; ++which) {
    copies[which] = inheritable_copy(wanted[which].source, wanted[which].for_input);
    if (copies[which] == nullptr) {
      std::fprintf(stderr, "process_easy: DuplicateHandle(%s) failed (e=%ld)\n", wanted[which].name,
                   static_cast<long>(GetLastError()));
      std::fflush(stderr);
      for (int earlier = 0; earlier < which; ++earlier) CloseHandle(copies[earlier]);
      return nullptr;
    }
  }
  windows_process* record = process_init_fd(copies[0], copies[1], copies[2]);
  if (process_begin(record, argv, envp, argv[0]) != 0) {
    ++failed_starts_pending;
    if (record->sys_error == 0) record->sys_error = -1;
    record->exit_value = record->sys_error;
    CloseHandle(record->child_stdin);
    CloseHandle(record->child_stdout);
    CloseHandle(record->child_stderr);
    record->child_stdin = record->child_stdout = record->child_stderr = nullptr;
  }
  table.push_back(record);
  return record;
}

process_record* wait_any_process(bool block, bool stop_on_interrupt) {
  // The event stays set once an interrupt came; it is watched until it fires.
  bool watch_event = stop_on_interrupt && interrupt_wake_event() != nullptr;
  for (;;) {
    if (table.empty()) return nullptr;
    // An interrupt goes before a child that ended meanwhile: that child most
    // likely ended because of the same interrupt.
    if (stop_on_interrupt && interrupt_signal != 0) return nullptr;
    if (failed_starts_pending != 0) {
      process_record* failed = next_failed_start();
      if (failed != nullptr) return failed;
    }
    long hit;
    if (!block) {
      hit = wait_for_children(false, 0);
    } else if (table.size() < MAXIMUM_WAIT_OBJECTS || !watch_event) {
      hit = wait_for_children(watch_event, INFINITE);
    } else {
      // A full table leaves no room for the event: wait in slices and look
      // for an interrupt between them.
      hit = wait_for_children(false, full_table_slice_ms);
      if (hit == nothing_ended) continue;
    }
    if (hit == nothing_ended) return nullptr;
    if (hit == wait_failed) {
      // Handed out as a failure of the first child, so that no caller waits
      // again on a wait that cannot succeed.
      windows_process* record = take(0);
      fail_wait(record);
      return record;
    }
    if (static_cast<size_t>(hit) == table.size()) {
      watch_event = false;
      continue;
    }
    windows_process* record = take(static_cast<size_t>(hit));
    collect(record);
    return record;
  }
}

void release_process(process_record* record) { free_windows_process(static_cast<windows_process*>(record)); }

int kill_process(process_record* record, int signal_number) {
  auto* process = static_cast<windows_process*>(record);
  if (process->process_handle == nullptr || process->collected) return -1;
  process->end_signal = signal_number;
  return TerminateProcess(process->process_handle, static_cast<UINT>(signal_number)) ? 0 : -1;
}

// The console delivers its events to every process attached to it, our
// children included, and TerminateProcess from the console thread could race
// the main thread's own table.
void end_children_at_once(int) {}

unsigned registered_process_count() { return static_cast<unsigned>(table.size()); }

unsigned running_process_handles(void** handles, unsigned capacity) {
  unsigned count = 0;
  for (windows_process* record : table) {
    if (count == capacity) break;
    if (record->process_handle != nullptr) handles[count++] = record->process_handle;
  }
  return count;
}

int termination_signal() { return SIGTERM; }

}  // namespace platform
