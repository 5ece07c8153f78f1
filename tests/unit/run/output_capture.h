// Test helpers for the output routines: redirects descriptors 1 and 2 into
// temporary files and puts the driver's output state back to a known start.
#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/output_lock.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"

namespace output_test {

// While alive, standard output and standard error go to temporary files
// (one shared file when `one_file`).
class capture_streams {
 public:
  explicit capture_streams(bool one_file = false) : one_file_(one_file) {
    std::fflush(stdout);
    std::fflush(stderr);
    saved_out_ = dup(1);
    saved_err_ = dup(2);
    out_file_ = std::tmpfile();
    err_file_ = one_file ? out_file_ : std::tmpfile();
    dup2(fileno(out_file_), 1);
    dup2(fileno(err_file_), 2);
  }
  ~capture_streams() {
    restore();
    std::fclose(out_file_);
    if (!one_file_) std::fclose(err_file_);
  }
  // Everything written to standard output so far (both streams with one_file).
  std::string out() { return contents(out_file_); }
  std::string err() { return contents(err_file_); }

 private:
  void restore() {
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_out_, 1);
    dup2(saved_err_, 2);
    close(saved_out_);
    close(saved_err_);
  }
  static std::string contents(FILE* file) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::string text;
    char block[4096];
    std::rewind(file);
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, count);
    return text;
  }

  bool one_file_;
  int saved_out_ = -1;
  int saved_err_ = -1;
  FILE* out_file_ = nullptr;
  FILE* err_file_ = nullptr;
};

// The state every output test starts from: top level, no -w, no -O, no sink.
inline void reset_output_state() {
  run::self_name = "qormake";
  run::nesting_level = 0;
  run::announced_directory = nullptr;
  run::directory_announced = false;
  run::current_output = nullptr;
  run::same_stream_output = -1;
  run::settings.sync_mode = run::sync_type::none;
  run::settings.print_directory = false;
  run::settings.print_data_base = false;
  run::settings.sync_mutex = nullptr;
  platform::output_lock_reset();
}

}  // namespace output_test
