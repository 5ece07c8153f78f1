// Error texts on Windows: the C runtime's strerror for errno values.
#include "platform/error_text.h"

#include <cstring>

namespace platform {

const char* errno_text(int error_number) { return std::strerror(error_number); }

const char* signal_text(int) { return nullptr; }

}  // namespace platform
