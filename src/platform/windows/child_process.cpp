// Recipe children on Windows: the process table of the Windows layer comes
// with its own work; until then every start is refused loudly.
#include "platform/child_process.h"

#include "platform/windows/process_table.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace platform {

process_record* start_process(char* const*, char* const*, int, int) {
  std::fputs("running recipes is not yet supported on Windows\n", stderr);
  std::exit(2);
}

process_record* wait_any_process(bool, bool) { return nullptr; }

void release_process(process_record* record) { delete record; }

int kill_process(process_record*, int) { return -1; }

unsigned registered_process_count() { return 0; }

unsigned running_process_handles(void**, unsigned) { return 0; }

int termination_signal() { return SIGTERM; }

}  // namespace platform
