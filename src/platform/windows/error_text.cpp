// Error texts on Windows: the C runtime's strerror for errno values, and the
// system's message table for the codes that process records carry.
#include "platform/error_text.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

const char* errno_text(int error_number) { return std::strerror(error_number); }

const char* error_text(int code) {
  static std::string text;
  text.clear();
  // Codes above this are no system error codes (-1, the mark of a start
  // that failed without one, is among them).
  constexpr unsigned largest_system_code = 10000;
  if (static_cast<unsigned>(code) <= largest_system_code) {
    char* message = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<char*>(&message), 0, nullptr);
    if (length != 0 && message != nullptr) text.assign(message, length);
    if (message != nullptr) LocalFree(message);
    // The system's texts end in a line end; callers add their own.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  }
  if (text.empty()) text = "Error " + std::to_string(static_cast<long>(code));
  return text.c_str();
}

const char* signal_text(int) { return nullptr; }

}  // namespace platform
