// Output sinks and synchronisation (-O): a sink collects a job's (or the
// program's own) output in temporary files, and a flush copies each block to
// the real streams under the output lock shared with every sub-make.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/descriptor.h"
#include "platform/error_text.h"
#include "platform/output_lock.h"
#include "platform/temp_file.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/output_buffer.h"
#include "run/settings.h"

namespace run {

output_sink driver_output;
output_sink* current_output = nullptr;
int same_stream_output = -1;

namespace {

char copy_buffer[8192];

// "<what>: <system text>" on standard error, without the program prefix.
void report_like_perror(const char* what) {
  std::fprintf(stderr, "%s: %s\n", what, platform::errno_text(errno));
}

bool has_content(int fd) { return fd != -1 && platform::seek_to_end(fd) > 0; }

// No lock (reported already) or no temporary file for a sink (too many open
// files, a full or missing temporary directory): output synchronisation is a
// convenience, not a reason to stop the build, so it is off from here on and
// this sink writes straight to the real streams.
void give_up_collecting(output_sink* sink) {
  int error = errno;
  if (sink->out_fd >= 0) platform::close_fd(sink->out_fd);
  if (sink->err_fd >= 0 && sink->err_fd != sink->out_fd) platform::close_fd(sink->err_fd);
  bool was_on = settings.sync_mode != sync_type::none;
  settings.sync_mode = sync_type::none;
  init_output(sink);
  if (!was_on) return;
  errno = error;
  msg_perror("output-sync suppressed: ", "tmpfile");
}

void empty_file(int fd) {
  if (fd < 0) return;
  platform::seek_to_start(fd);
  platform::truncate_to_empty(fd);
}

}  // namespace

void init_output(output_sink* sink) {
  if (sink != nullptr) {
    sink->out_fd = -1;
    sink->err_fd = -1;
    sink->collect = settings.sync_mode != sync_type::none;
    return;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 512);
  std::atexit(check_stdout_at_exit);
}

void begin_output() {
  output_sink* sink = current_output;
  if (sink != nullptr && sink->collect && sink->out_fd < 0 && sink->err_fd < 0) attach_collect_files(sink);
  if ((settings.sync_mode == sync_type::none || settings.sync_mode == sync_type::recurse) &&
      !directory_announced && settings.print_directory) {
    directory_announced = announce_directory(true) != 0;
  }
}

void emit_output(output_sink* sink, bool to_error, const char* text) {
  size_t length = std::strlen(text);
  int fd = -1;
  if (sink != nullptr && sink->collect) fd = to_error ? sink->err_fd : sink->out_fd;
  // A collecting sink still without files (its files are being set up right
  // now) passes text through to the real stream rather than dropping it.
  if (fd >= 0) {
    // The job writing into the same file moves the offset; append after it.
    platform::seek_to_end(fd);
    if (platform::write_all(fd, text, length)) return;
    // The file cannot take it (a full disk): the text, often a job's error
    // report, goes to the real stream rather than being lost.
  }
  FILE* stream = to_error ? stderr : stdout;
  std::fwrite(text, 1, length, stream);
  std::fflush(stream);
}

void copy_collected(int fd, FILE* stream) {
  int mode = platform::set_binary_mode(stream);
  if (!platform::seek_to_start(fd)) {
    report_like_perror("lseek()");
  } else {
    for (;;) {
      long count = platform::read_some(fd, copy_buffer, sizeof copy_buffer);
      if (count < 0) {
        report_like_perror("read()");
        break;
      }
      if (count == 0) break;
      if (std::fwrite(copy_buffer, 1, static_cast<size_t>(count), stream) != static_cast<size_t>(count)) {
        report_like_perror("fwrite()");
        break;
      }
      std::fflush(stream);
    }
  }
  platform::restore_mode(stream, mode);
}

void flush_collected_output(output_sink* sink) {
  bool out_has = has_content(sink->out_fd);
  bool err_has = has_content(sink->err_fd);
  if (!out_has && !err_has) return;

  bool locked = platform::output_lock_acquire() == 0;
  if (!locked) report_like_perror("fcntl()");
  bool framed = settings.print_directory && settings.sync_mode != sync_type::recurse;
  if (framed) announce_directory(true);
  if (out_has) copy_collected(sink->out_fd, stdout);
  if (err_has && sink->err_fd != sink->out_fd) copy_collected(sink->err_fd, stderr);
  if (framed) announce_directory(false);
  if (locked && platform::output_lock_release() != 0) report_like_perror("fcntl()");

  empty_file(sink->out_fd);
  if (sink->err_fd != sink->out_fd) empty_file(sink->err_fd);
}

void close_output(output_sink* sink) {
  if (sink == nullptr) {
    if (directory_announced) announce_directory(false);
    return;
  }
  flush_collected_output(sink);
  if (sink->out_fd >= 0) platform::close_fd(sink->out_fd);
  if (sink->err_fd >= 0 && sink->err_fd != sink->out_fd) platform::close_fd(sink->err_fd);
  init_output(sink);
}

void attach_collect_files(output_sink* sink) {
  // Setting up the lock may report a failure, and that report comes back
  // here through begin_output; it must go to the real stream, not recurse.
  static bool attaching = false;
  if (attaching) return;
  attaching = true;
  if (same_stream_output == -1) same_stream_output = init_output_lock() ? 1 : 0;
  if (settings.sync_mode != sync_type::none) {
    sink->out_fd = make_temp_fd();
    sink->err_fd = same_stream_output == 1 || sink->out_fd < 0 ? sink->out_fd : make_temp_fd();
  }
  if (sink->out_fd < 0 || sink->err_fd < 0) give_up_collecting(sink);
  attaching = false;
}

bool init_output_lock() {
  intptr_t handle = platform::output_lock_open(settings.sync_mutex);
  if (handle == -1) {
    msg_perror("output-sync suppressed: ", "stderr");
    settings.sync_mode = sync_type::none;
    return false;
  }
  bool same = platform::same_file(1, 2);
  publish_sync_mutex(handle);
  return same;
}

void publish_sync_mutex(intptr_t handle) {
  char text[2 + 2 * sizeof(uintmax_t) + 1];
  std::snprintf(text, sizeof text, "0x%" PRIxMAX, static_cast<uintmax_t>(handle));
  // A received text that did not lead to a usable lock is replaced as well:
  // otherwise the sub-makes would each make a lock of their own and their
  // blocks could interleave.
  if (settings.sync_mutex != nullptr && std::strcmp(settings.sync_mutex, text) == 0) return;
  std::free(settings.sync_mutex);
  settings.sync_mutex = new_text_copy(text);
  rebuild_makeflags();
}

void check_stdout_at_exit() {
  bool had_error = std::ferror(stdout) != 0;
  bool close_failed = std::fclose(stdout) != 0;
  if (!had_error && !close_failed) return;
  int saved = errno;
  // Standard output is closed now: no Entering line may be attempted on it.
  directory_announced = true;
  current_output = nullptr;
  errno = saved;
  if (close_failed)
    msg_perror("write error: stdout", "");
  else
    msg_error(nullptr, "write error: stdout");
  // Already inside the exit sequence, where exit() may not be called again.
  std::_Exit(1);
}

}  // namespace run
