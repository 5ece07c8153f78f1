// Where the program's and its jobs' output goes: the output sinks, collected
// (synchronised) output and the lock shared with sub-makes, the Entering and
// Leaving directory lines, and temporary files.
#pragma once

#include <cstdint>
#include <cstdio>

#include "run/output.h"
#include "run/settings.h"

namespace run {

// Where one job's, or the program's own, output goes while it is collected.
struct output_sink {
  int out_fd = -1;
  int err_fd = -1;  // equal to out_fd when both streams go to one file
  bool collect = false;
};

extern output_sink driver_output;
extern output_sink* current_output;  // null: the real streams

// Makes `sink` the current output for the life of the guard, then puts the
// previous one back on every way out of the block.
class current_output_guard {
 public:
  explicit current_output_guard(output_sink* sink) : saved_(current_output) { current_output = sink; }
  ~current_output_guard() { current_output = saved_; }
  current_output_guard(const current_output_guard&) = delete;
  current_output_guard& operator=(const current_output_guard&) = delete;

 private:
  output_sink* saved_;
};
extern bool directory_announced;
extern int same_stream_output;  // -1 until the output lock is set up

// With a sink: no files, collecting when settings.sync_mode is not sync_type::none.  With
// null: line-buffers standard output and registers check_stdout_at_exit.
void init_output(output_sink* sink);
// Called before any text is written: gives current_output its files and
// prints the Entering line when one is due.
void begin_output();
// Appends `text` to the sink's file when it collects, else writes it to the
// real stream and flushes it.  Failures are ignored.
void emit_output(output_sink* sink, bool to_error, const char* text);
// Copies what the sink collected to the real streams under the output lock,
// framed by directory lines with -w, then empties its files.
void flush_collected_output(output_sink* sink);
// Copies the whole temporary file behind `fd` to `stream`.
void copy_collected(int fd, FILE* stream);
// With a sink: flushes, closes and resets it.  With null: prints the owed
// Leaving line.
void close_output(output_sink* sink);
// Gives a collecting sink its temporary files.  When the lock or a file
// cannot be had, synchronisation is off for the rest of the run (with one
// warning) and the sink writes straight to the real streams.
void attach_collect_files(output_sink* sink);
// A private descriptor (not inherited by children) of a new anonymous
// temporary file, already removed from its directory; -1 with errno set
// when none can be made.
int make_temp_fd();
// Sets up the output lock shared with sub-makes; returns whether standard
// output and standard error are one file.  Without a lock settings.sync_mode becomes
// sync_type::none.
bool init_output_lock();
// Makes the lock's `handle` known to child processes through MAKEFLAGS.
void publish_sync_mutex(intptr_t handle);
// Prints one Entering (or Leaving) directory line; returns 1.
int announce_directory(bool entering);
// Unique name from `template_text` (ending in "XXXXXX") stored in *name_out
// (heap, caller owns and removes the file), created exclusively with mode
// 0600 and open for writing; null (and *name_out null) on failure, errno set.
FILE* create_temp_from_template(char** name_out, const char* template_text);
// Exit hook: a failed standard output ends the process with status 1.
void check_stdout_at_exit();

}  // namespace run
