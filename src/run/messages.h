// The message routines every room reports through: informational lines,
// errors with or without a makefile location, and fatal errors that end the
// run through finish_and_exit.
#pragma once

namespace run {

// A makefile location; a null file name counts as no location.
struct source_loc {
  const char* file = nullptr;
  unsigned long line = 0;
};

// An informational line on standard output, after "<program>: " when
// `with_prefix`; the text is never cut.
[[gnu::format(printf, 2, 3)]] void msg_info(bool with_prefix, const char* format, ...);
// An error line on standard error, after "<file>:<line>: " for a location,
// else after "<program>: ".
[[gnu::format(printf, 2, 3)]] void msg_error(const source_loc* loc, const char* format, ...);
// As msg_error, with "*** " before the text and ".  Stop." after it; then
// the run ends with status 2.
[[noreturn, gnu::format(printf, 2, 3)]] void msg_fatal(const source_loc* loc, const char* format, ...);
// "<prefix><name>: <system text of errno>" through msg_error.
void msg_perror(const char* prefix, const char* name);
// "<name>: <system text of errno>" through msg_fatal.
[[noreturn]] void msg_fatal_perror(const char* name);
// Writes `text` to the current output (standard error side when `to_error`).
void write_text(bool to_error, const char* text);
// A debug trace line on standard output, indented by `depth` spaces and
// flushed; printed only when `bit` is set in settings.debug_mask.
[[gnu::format(printf, 3, 4)]] void debug_trace(unsigned bit, unsigned depth, const char* format, ...);
// Text for a signal number ("Interrupt", ..., "Signal 23"); a numbered text
// lives in a buffer overwritten by the next such call.
const char* signal_name(int number);

}  // namespace run
