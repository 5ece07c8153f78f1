// The clean-up of the orderly exit, in its fixed order.  Every fatal path
// ends in run::finish_and_exit, which runs these steps.
#include "core/alloc.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "exec/batch_file.h"
#include "exec/compile_db.h"
#include "exec/job_trace.h"
#include "exec/jobs.h"
#include "exec/jobserver.h"
#include "graph/file_table_print.h"
#include "graph/intermediate_files.h"
#include "platform/working_dir.h"
#include "run/exit.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"

namespace driver {

namespace {

void banner_step(int) {
  if (run::settings.version) show_version();
}

void wait_for_jobs_step(int status) {
  while (exec::busy_slots > 0) exec::reap_jobs(true, status != 0);
}

// Batch files of commands that were not reaped (a fatal error inside the
// clean-up, a $(shell) cut short) must not outlive the run either.
void batch_files_step(int) { exec::delete_live_batch_files(); }

// The standard-input copy must not outlive the run, whatever ended it: a
// fatal error inside the clean-up comes back and still removes it.
void stdin_copy_step(int) { remove_stdin_makefile_copy(); }

void intermediate_files_step(int) { graph::remove_intermediate_files(false); }

void data_base_step(int) {
  if (run::settings.print_data_base) dump_data_base();
  if (run::settings.verify_file_table) graph::file_table_verify();
}

void compile_db_step(int) { exec::write_compile_db(); }

void job_trace_step(int status) { exec::finish_job_trace(status); }

void jobserver_step(int status) { exec::jobserver_cleanup(status); }

void output_step(int) {
  if (run::current_output != nullptr) {
    run::close_output(run::current_output);
    if (run::current_output != &run::driver_output) run::close_output(&run::driver_output);
    run::current_output = nullptr;
  }
  run::close_output(nullptr);
}

void directory_step(int) {
  if (run::launch_directory != nullptr) platform::change_directory(run::launch_directory);
}

void rebuild_makeflags_for_children() { build_makeflags(true, false); }

[[noreturn]] void report_memory_exhausted() { run::msg_fatal(nullptr, "virtual memory exhausted"); }

}  // namespace

void register_exit_steps() {
  core::set_exhaustion_handler(report_memory_exhausted);
  run::set_makeflags_builder(rebuild_makeflags_for_children);
  run::clear_exit_steps();
  run::add_exit_step(banner_step);
  run::add_exit_step(wait_for_jobs_step);
  run::add_exit_step(batch_files_step, run::on_reentry::run);
  run::add_exit_step(compile_db_step);
  run::add_exit_step(job_trace_step);
  run::add_exit_step(stdin_copy_step, run::on_reentry::run);
  run::add_exit_step(intermediate_files_step);
  run::add_exit_step(data_base_step);
  run::add_exit_step(jobserver_step);
  run::add_exit_step(output_step);
  run::add_exit_step(directory_step);
}

}  // namespace driver
