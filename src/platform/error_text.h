// The system's texts for error numbers.
#pragma once

namespace platform {

// Text for an error number (errno), as perror shows it.
const char* errno_text(int error_number);

}  // namespace platform
