// The last-resort report of a processor exception (bad memory access, illegal
// instruction, arithmetic fault): one line on standard error, exit 255.
#pragma once

namespace platform {

// Installs the handler; `program_text` names the program in the report and the
// long form is used when `verbose_bit` is set in *debug_word at that moment.
// Both pointers must stay valid for the whole run.
void install_crash_handler(const char* program_text, const unsigned* debug_word, unsigned verbose_bit);

// Composes "<program>: Interrupt/Exception caught (code = 0x.., addr = 0x..)\n"
// into `buffer` of `capacity` bytes (NUL included); a long program text is cut
// so the line always ends complete.  Returns the length.  Async-signal-safe.
unsigned format_crash_report(char* buffer, unsigned capacity, const char* program_text, unsigned long code,
                             const void* address);
// The long form shown under verbose debugging, composed the same way.
unsigned format_crash_report_verbose(char* buffer, unsigned capacity, const char* program_text,
                                     unsigned long code, unsigned long flags, const void* address);
// Appends the access-violation line of the long form to a report of `length`
// bytes, within the same capacity; returns the new length.
unsigned append_access_violation(char* buffer, unsigned capacity, unsigned length, bool is_write,
                                 const void* address);

}  // namespace platform
