// The system's text for a Windows error code (GetLastError): the one place
// that asks the system's message table.  Windows layer only.
#pragma once

#include <string>

namespace platform {

// The system's message for `code` without its final line end in *text;
// false, with *text empty, when the system has none.
bool find_system_message(unsigned long code, std::string* text);

// The system's message for `code` without its final line end, or
// "Error <code>" when the system has none.  Never fails.
std::string system_message(unsigned long code);

}  // namespace platform
