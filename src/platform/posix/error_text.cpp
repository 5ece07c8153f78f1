// Error texts on POSIX: the C library's strerror.
#include "platform/error_text.h"

#include <cstring>

namespace platform {

const char* errno_text(int error_number) { return std::strerror(error_number); }

// A record's codes are errno values here.
const char* error_text(int code) { return std::strerror(code); }

const char* signal_text(int signal_number) { return strsignal(signal_number); }

}  // namespace platform
