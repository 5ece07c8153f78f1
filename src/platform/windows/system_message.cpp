// FormatMessageA into a buffer the system allocates, so no message is cut.
#include "platform/windows/system_message.h"

#include <windows.h>

namespace platform {

bool find_system_message(unsigned long code, std::string* text) {
  text->clear();
  char* message = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&message), 0,
      nullptr);
  if (length != 0 && message != nullptr) text->assign(message, length);
  if (message != nullptr) LocalFree(message);
  // The system's texts end in a line end; every caller puts the text inside
  // a message of its own.
  while (!text->empty() && (text->back() == '\r' || text->back() == '\n')) text->pop_back();
  return !text->empty();
}

std::string system_message(unsigned long code) {
  std::string text;
  if (!find_system_message(code, &text)) text = "Error " + std::to_string(static_cast<long>(code));
  return text;
}

}  // namespace platform
