// Every line the program prints about its own work: informational lines,
// errors with or without a makefile location, fatal errors, the Entering and
// Leaving directory lines, and collected (synchronised) output.
#pragma once

#include <cstddef>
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

void init_output(output_sink* sink);
void begin_output();
void emit_output(output_sink* sink, bool to_error, const char* text);
void flush_collected_output(output_sink* sink);
void close_output(output_sink* sink);
void attach_collect_files(output_sink* sink);
int make_temp_fd();
// Prints one Entering (or Leaving) directory line; returns 1.
int announce_directory(bool entering);
// Unique name from `template_text` (ending in "XXXXXX") stored in *name_out
// (heap, caller owns), created exclusively with mode 0600; null on failure.
FILE* create_temp_from_template(char** name_out, const char* template_text);
void check_stdout_at_exit();
// Text for a signal number ("Interrupt", ..., "Signal 23").
const char* signal_name(int number);

}  // namespace driver
