// Error texts on Windows: the C runtime's strerror for errno values, and the
// system's message table for the codes that process records carry.
#include "platform/error_text.h"

#include <cstring>
#include <string>

#include "platform/windows/system_message.h"

namespace platform {

const char* errno_text(int error_number) { return std::strerror(error_number); }

const char* error_text(int code) {
  static std::string text;
  // Codes above this are no system error codes (-1, the mark of a start
  // that failed without one, is among them): they get the plain number,
  // never a stranger's text.
  constexpr unsigned largest_system_code = 10000;
  if (static_cast<unsigned>(code) <= largest_system_code) {
    text = system_message(static_cast<unsigned long>(code));
  } else {
    text = "Error " + std::to_string(static_cast<long>(code));
  }
  return text.c_str();
}

const char* signal_text(int) { return nullptr; }

}  // namespace platform
