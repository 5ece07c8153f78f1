// The jobserver.  Token arithmetic is per process (tokens_held, the free
// token included); the semaphore's count is the only shared counter, so every
// token taken must go back on every way out, or the tree loses a slot.
#include "exec/jobserver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exec/jobs.h"
#include "platform/jobserver_semaphore.h"
#include "run/messages.h"
#include "run/output_buffer.h"
#include "run/run_state.h"
#include "run/settings.h"

namespace exec {

namespace {

// With 64 handles a Windows wait is full: the semaphore plus 63 children.
constexpr unsigned most_slots = 63;

bool debug_jobs() { return (run::settings.debug_mask & run::debug_jobs) != 0; }

void forget_jobserver_name() {
  std::free(run::settings.jobserver_name);
  run::settings.jobserver_name = nullptr;
}

// A pool from another program's server.  Its -jN in MAKEFLAGS is that
// server's own count, which the pool already enforces; only a count given to
// this run on its command line takes it out of the pool.
void join_handed_pool(const char* text) {
  if (run::settings.job_slots_on_command_line && run::settings.job_slot_limit != 0) {
    if (run::restart_count == 0)
      run::msg_error(nullptr, "warning: -jN forced in submake: disabling jobserver mode.");
    return;
  }
  std::string reason;
  bool hint_recursive = false;
  if (!platform::sem_join_handed(text, &reason, &hint_recursive)) {
    // One job at a time: a bare -j that came with the pool means no limit.
    run::settings.job_slot_limit = 1;
    if (run::restart_count != 0) return;
    const char* hint = hint_recursive
                           ? " (the parent's command that starts this run may need to be marked recursive, "
                             "with '+' or $(MAKE))"
                           : "";
    run::msg_error(
        nullptr,
        "warning: the jobserver handed down as --jobserver-auth=%s is not usable: %s; running one job at a "
        "time%s",
        text, reason.c_str(), hint);
    return;
  }
  run::settings.job_slot_limit = 0;
  if (debug_jobs()) {
    std::printf("Jobserver client (--jobserver-auth=%s)\n", text);
    std::fflush(stdout);
  }
}

}  // namespace

void join_jobserver() {
  const char* name = run::settings.jobserver_name;
  // Another program's server may put its own text under our option name too.
  if (name != nullptr && run::settings.jobserver_auth != nullptr && !platform::sem_is_own_name(name)) {
    forget_jobserver_name();
    name = nullptr;
  }
  if (name == nullptr) {
    if (run::settings.jobserver_auth != nullptr) join_handed_pool(run::settings.jobserver_auth);
    return;
  }
  if (!platform::sem_open_by_name(name)) {
    platform::sem_error error = platform::sem_last_error();
    run::msg_fatal(nullptr, "internal error: unable to open jobserver semaphore '%s': (Error %ld: %s)", name,
                   error.code, error.text.c_str());
  }
  if (debug_jobs()) {
    std::printf("Jobserver client (semaphore %s)\n", name);
    std::fflush(stdout);
  }
  if (run::settings.job_slot_limit != 0) {
    if (run::restart_count == 0)
      run::msg_error(nullptr, "warning: -jN forced in submake: disabling jobserver mode.");
    platform::sem_close();
    forget_jobserver_name();
  }
}

void create_jobserver() {
  if (run::settings.job_slot_limit <= 1) return;
  // A client whose makefile asked for its own -jN leaves the parent's pool.
  if (platform::sem_active()) {
    platform::sem_close();
    forget_jobserver_name();
  }
  if (run::settings.job_slot_limit > most_slots) {
    run::settings.job_slot_limit = most_slots;
    if (debug_jobs()) {
      std::printf("Jobserver slots limited to %d\n", static_cast<int>(most_slots));
      std::fflush(stdout);
    }
  }
  if (!platform::sem_create(run::settings.job_slot_limit - 1)) {
    platform::sem_error error = platform::sem_last_error();
    run::msg_fatal(nullptr, "creating jobserver semaphore: (Error %ld: %s)", error.code, error.text.c_str());
  }
  run::created_slot_count = run::settings.job_slot_limit;
  run::settings.job_slot_limit = 0;
  std::free(run::settings.jobserver_name);
  run::settings.jobserver_name = run::new_text_copy(platform::sem_name());
}

void obtain_job_token(const void* job, const char* file_name) {
  for (;;) {
    if (debug_jobs()) {
      std::printf("Need a job token; we %shave children\n", running_jobs != nullptr ? "" : "don't ");
      std::fflush(stdout);
    }
    if (tokens_held == 0) return;
    reap_jobs(false, false);
    start_deferred_jobs();
    if (tokens_held == 0) return;
    if (running_jobs == nullptr) run::msg_fatal(nullptr, "INTERNAL: no children as we go to sleep on read\n");
    int woken = platform::wait_token_or_child();
    if (woken < 0) {
      platform::sem_error error = platform::sem_last_error();
      run::msg_fatal(nullptr, "semaphore or child process wait: (Error %ld: %s)", error.code,
                     error.text.c_str());
    }
    if (woken == 1) {
      if (debug_jobs()) {
        std::printf("Obtained token for child %p (%s).\n", job, file_name);
        std::fflush(stdout);
      }
      return;
    }
  }
}

void release_job_token(const void* job, const char* file_name) {
  if (!platform::sem_active() || tokens_held <= 1) return;
  if (!platform::release_jobserver_semaphore()) {
    platform::sem_error error = platform::sem_last_error();
    run::msg_fatal(nullptr, "release jobserver semaphore: (Error %ld: %s)", error.code, error.text.c_str());
  }
  if (debug_jobs()) {
    std::printf("Released token for child %p (%s).\n", job, file_name);
    std::fflush(stdout);
  }
}

void jobserver_cleanup(int exit_status) {
  if (platform::sem_active() && tokens_held != 0) {
    if (exit_status != 2) {
      run::msg_error(nullptr, "INTERNAL: Exiting with %u jobserver tokens (should be 0)!", tokens_held);
    }
    // Whatever the status, the tree must get back every token taken here;
    // the free token was never the semaphore's.
    for (; tokens_held > 1; --tokens_held) {
      if (!platform::release_jobserver_semaphore()) run::msg_perror("release_jobserver_semaphore", "");
    }
    tokens_held = 0;
  }
  if (run::created_slot_count != 0 && platform::sem_active()) {
    unsigned available = 1;
    while (platform::sem_try_take()) ++available;
    if (available != run::created_slot_count) {
      run::msg_error(nullptr, "INTERNAL: Exiting with %u jobserver tokens available; should be %u!", available,
                     run::created_slot_count);
    }
    platform::sem_close();
    run::settings.job_slot_limit = 1;
    forget_jobserver_name();
  }
}

}  // namespace exec
