// The orderly end of the run.  Every fatal path comes here, possibly while a
// previous clean-up is still running, so the clean-up is guarded to run once.
#include <cstdlib>

#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "driver/output.h"
#include "exec/jobs.h"
#include "exec/jobserver.h"
#include "graph/file_table_print.h"
#include "graph/intermediate_files.h"
#include "platform/working_dir.h"

namespace driver {

namespace {
bool cleanup_started = false;
}

void finish_and_exit(int status) {
  // The standard-input copy must not outlive the run, whatever ended it: a
  // fatal error inside the clean-up comes back here and still removes it.
  if (cleanup_started) {
    remove_stdin_makefile_copy();
    std::exit(status);
  }
  cleanup_started = true;

  if (opt_version) show_version();
  while (exec::busy_slots > 0) exec::reap_jobs(true, status != 0);
  remove_stdin_makefile_copy();
  graph::remove_intermediate_files(false);
  if (opt_print_data_base) dump_data_base();
  if (verify_file_table) graph::file_table_verify();
  exec::jobserver_cleanup(status);
  if (current_output != nullptr) {
    close_output(current_output);
    if (current_output != &driver_output) close_output(&driver_output);
    current_output = nullptr;
  }
  close_output(nullptr);
  if (launch_directory != nullptr) platform::change_directory(launch_directory);
  std::exit(status);
}

}  // namespace driver
