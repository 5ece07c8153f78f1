// Every line the program prints about its own work: informational lines,
// errors with or without a makefile location, fatal errors, the Entering and
// Leaving directory lines, and collected (synchronised) output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace driver {

// A makefile location; a null file name counts as no location.
struct source_loc {
  const char* file = nullptr;
  unsigned long line = 0;
};

// Where one job's, or the program's own, output goes while it is collected.
struct output_sink {
  int out_fd = -1;
  int err_fd = -1;  // equal to out_fd when both streams go to one file
  bool collect = false;
};

extern output_sink driver_output;
extern output_sink* current_output;  // null: the real streams
extern bool directory_announced;
extern int same_stream_output;  // -1 until the output lock is set up

// `length_hint` only presizes the message buffer; the text is never cut.
[[gnu::format(printf, 3, 4)]] void msg_info(bool with_prefix, size_t length_hint, const char* format, ...);
[[gnu::format(printf, 3, 4)]] void msg_error(const source_loc* loc, size_t length_hint, const char* format, ...);
[[noreturn, gnu::format(printf, 3, 4)]] void msg_fatal(const source_loc* loc, size_t length_hint,
                                                        const char* format, ...);
// "<prefix><name>: <system text of errno>" through msg_error.
void msg_perror(const char* prefix, const char* name);
// "<name>: <system text of errno>" through msg_fatal.
[[noreturn]] void msg_fatal_perror(const char* name);
// Writes `text` to the current output (standard error side when `to_error`).
void write_text(bool to_error, const char* text);

// With a sink: no files, collecting when sync_mode is not sync_none.  With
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
// Gives a collecting sink its temporary files; turns synchronisation off
// when none can be had.
void attach_collect_files(output_sink* sink);
// A private descriptor (not inherited by children) of a new anonymous
// temporary file, already removed from its directory; fatal on failure.
int make_temp_fd();
// Sets up the output lock shared with sub-makes; returns whether standard
// output and standard error are one file.  Without a lock sync_mode becomes
// sync_none.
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
// Text for a signal number ("Interrupt", ..., "Signal 23"); a numbered text
// lives in a buffer overwritten by the next such call.
const char* signal_name(int number);

}  // namespace driver
