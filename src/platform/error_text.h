// The system's texts for error and signal numbers.
#pragma once

namespace platform {

// Text for an error number (errno), as perror shows it.
const char* errno_text(int error_number);

// The system's description of a signal number ("Killed"), or null where the
// system has none to give.
const char* signal_text(int signal_number);

}  // namespace platform
