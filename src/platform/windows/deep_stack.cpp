// The deep stack on Windows: a thread whose stack size is a reservation only
// (committed page by page as it grows, with the system's guard page below).
#include "platform/deep_stack.h"

#include <windows.h>

#include <cstddef>

namespace platform {

namespace {

constexpr size_t deep_stack_size = size_t{1} << 30;

struct deep_start {
  void (*work)(void*);
  void* argument;
};

DWORD WINAPI run_deep(LPVOID raw) {
  const deep_start* start = static_cast<const deep_start*>(raw);
  start->work(start->argument);
  return 0;
}

}  // namespace

void run_on_deep_stack(void (*work)(void*), void* argument) {
  deep_start start{work, argument};
  HANDLE thread =
      CreateThread(nullptr, deep_stack_size, run_deep, &start, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    work(argument);
    return;
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace platform
