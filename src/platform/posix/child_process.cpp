// Children on POSIX: started by spawn_program with argv unchanged, a table
// of our own children polled with waitpid(pid, WNOHANG) (never waitpid(-1), which would
// steal the children of the shell function or of a loaded object), and one
// blocking wait that sleeps in poll() on the self-pipe that the SIGCHLD and
// interrupt handlers write.  A byte written between the last waitpid and
// poll() is still in the pipe, so no wake-up is lost.
#include "platform/child_process.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/posix/spawn.h"
#include "platform/posix/wake_pipe.h"
#include "platform/process.h"

namespace platform {

namespace {

std::vector<process_record*> table;  // in start order
// The process numbers of the children not yet collected, where a signal
// handler can read them (the table may be moving under it).  A slot is
// cleared right after its child is collected, before the number can be
// given to another process.
volatile pid_t live_pids[process_table_limit];

void remember_live(pid_t pid) {
  for (volatile pid_t& slot : live_pids) {
    if (slot == 0) {
      slot = pid;
      return;
    }
  }
}

void forget_live(pid_t pid) {
  for (volatile pid_t& slot : live_pids) {
    if (slot == pid) {
      slot = 0;
      return;
    }
  }
}

// Collects the record's child when it has ended; true when it has.
bool try_collect(process_record* record) {
  if (record->pid < 0) return true;  // a failed start ends at once
  int status = 0;
  pid_t got;
  do {
    got = waitpid(static_cast<pid_t>(record->pid), &status, WNOHANG);
  } while (got == -1 && errno == EINTR);
  if (got == 0) return false;
  if (got == -1) {
    // Someone else reaped it; it ended, but how is unknown.
    record->sys_error = errno;
    record->exit_value = 127;
  } else if (WIFSIGNALED(status)) {
    record->end_signal = WTERMSIG(status);
  } else if (WIFEXITED(status)) {
    record->exit_value = WEXITSTATUS(status);
  } else {
    return false;  // stopped or continued: still ours to wait for
  }
  record->collected = true;
  forget_live(static_cast<pid_t>(record->pid));
  return true;
}

process_record* take(size_t index) {
  process_record* record = table[index];
  table.erase(table.begin() + static_cast<long>(index));
  return record;
}

}  // namespace

process_record* start_process(char* const* argv, char* const* envp, int out_fd, int err_fd) {
  if (table.size() >= process_table_limit || !ensure_wake_pipe()) return nullptr;
  auto* record = new process_record;
  pid_t pid = -1;
  int rc = spawn_program(argv, envp, out_fd, err_fd, &pid);
  if (rc != 0) {
    record->error_kind = error_start_failed;
    record->sys_error = rc;
    record->exit_value = rc;
  } else {
    record->pid = static_cast<long>(pid);
    remember_live(pid);
  }
  table.push_back(record);
  return record;
}

process_record* wait_any_process(bool block, bool stop_on_interrupt) {
  for (;;) {
    if (table.empty()) return nullptr;
    // An interrupt goes before a child that ended meanwhile: that child most
    // likely ended because of the same interrupt.
    if (stop_on_interrupt && interrupt_signal != 0) return nullptr;
    for (size_t index = 0; index < table.size(); ++index) {
      if (try_collect(table[index])) return take(index);
    }
    if (!block) return nullptr;
    wait_for_wake();
  }
}

void release_process(process_record* record) { delete record; }

int kill_process(process_record* record, int signal_number) {
  if (record->pid < 0 || record->collected) return -1;
  return kill(static_cast<pid_t>(record->pid), signal_number) == 0 ? 0 : -1;
}

void end_children_at_once(int signal_number) {
  for (volatile pid_t& slot : live_pids) {
    pid_t pid = slot;
    if (pid > 0) kill(pid, signal_number);
  }
}

unsigned registered_process_count() { return static_cast<unsigned>(table.size()); }

int termination_signal() { return SIGTERM; }

// Starts here pass argv unchanged and never fall back to the shell, and
// nothing is traced from this layer.
void install_start_hooks(const unsigned*, unsigned, char* (*)()) {}

}  // namespace platform
