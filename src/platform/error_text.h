// The system's texts for error and signal numbers.
#pragma once

namespace platform {

// Text for an error number (errno), as perror shows it.
const char* errno_text(int error_number);

// Text for the error code a process record carries (sys_error, and the exit
// value of a failed start), without a line end.  Never fails: a code the
// system has no text for gives "Error <code>".  The text may be overwritten
// by the next call.
const char* error_text(int code);

// The system's description of a signal number ("Killed"), or null where the
// system has none to give.
const char* signal_text(int signal_number);

}  // namespace platform
