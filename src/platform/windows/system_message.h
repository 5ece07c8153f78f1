// The system's text for a Windows error code (GetLastError), for the
// messages of the semaphore and the library loader.  Windows layer only.
#pragma once

#include <string>

namespace platform {

// The system's message for `code` without its final line end; empty when the
// system has none.
std::string system_message(unsigned long code);

}  // namespace platform
