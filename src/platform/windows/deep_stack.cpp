// The deep stack's thread on Windows: its stack size is a reservation only,
// committed page by page as it grows, with the system's guard page below.
#include <windows.h>

#include <cstddef>

#include "platform/deep_stack.h"

namespace platform {

namespace {

constexpr size_t deep_stack_size = size_t{1} << 30;

DWORD WINAPI run_serve(LPVOID serve) {
  reinterpret_cast<void (*)()>(serve)();
  return 0;
}

}  // namespace

bool start_deep_thread(void (*serve)()) {
  HANDLE thread = CreateThread(nullptr, deep_stack_size, run_serve, reinterpret_cast<LPVOID>(serve),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return false;
  CloseHandle(thread);
  return true;
}

}  // namespace platform
