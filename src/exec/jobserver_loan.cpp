// Lending the pool to recursive commands.  Programs that share job slots but
// cannot open our FIFO by its path (older compilers' link-time optimisers,
// for one) read two inherited descriptors; only a line marked recursive
// gets them, so no other child can take tokens behind our back.
#include <cstring>
#include <string>

#include "exec/jobserver.h"
#include "platform/jobserver_semaphore.h"

namespace exec {

namespace {

constexpr char makeflags_prefix[] = "MAKEFLAGS=";
constexpr char auth_option[] = "--jobserver-auth=";

// `value` (a MAKEFLAGS text) with `option` added as the last switch, before
// the command-line variables that follow " -- ": clients that know both
// forms read the last one.
std::string with_pool_option(const char* value, const std::string& option) {
  const char* end = std::strncmp(value, "-- ", 3) == 0 ? value : std::strstr(value, " -- ");
  if (end == nullptr) end = value + std::strlen(value);
  std::string out(value, end);
  out += ' ';
  out += option;
  if (*end != '\0' && *end != ' ') out += ' ';
  out += end;
  return out;
}

}  // namespace

char** lend_pool(char** env, pool_loan* loan) {
  loan->lent = false;
  if (!platform::sem_active()) return env;
  char** entry = env;
  for (; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, makeflags_prefix, sizeof makeflags_prefix - 1) == 0) break;
  }
  // A makefile that does not export MAKEFLAGS keeps the pool to itself.
  if (*entry == nullptr) return env;
  int read_fd;
  int write_fd;
  if (!platform::sem_lend_descriptors(&read_fd, &write_fd)) return env;
  loan->lent = true;
  std::string option = auth_option + std::to_string(read_fd) + "," + std::to_string(write_fd);
  loan->makeflags = makeflags_prefix + with_pool_option(*entry + sizeof makeflags_prefix - 1, option);
  loan->env.assign(env, entry);
  loan->env.push_back(loan->makeflags.data());
  for (char** rest = entry + 1; *rest != nullptr; ++rest) loan->env.push_back(*rest);
  loan->env.push_back(nullptr);
  return loan->env.data();
}

void end_pool_loan(pool_loan* loan) {
  if (loan->lent) platform::sem_end_loan();
  loan->lent = false;
}

void keep_pool_for_reexec() { platform::sem_keep_for_reexec(); }

const char* jobserver_auth_text() { return platform::sem_active() ? platform::sem_auth_text() : ""; }

}  // namespace exec
