// Background threads on Windows: a thread whose handle is closed at once.
// Console control events arrive on threads of their own, never on this one.
#include "platform/background_thread.h"

#include <windows.h>

namespace platform {

namespace {

struct thread_start {
  void (*work)(void*);
  void* argument;
};

DWORD WINAPI run_thread(LPVOID raw) {
  thread_start start = *static_cast<thread_start*>(raw);
  delete static_cast<thread_start*>(raw);
  start.work(start.argument);
  return 0;
}

}  // namespace

bool start_background_thread(void (*work)(void*), void* argument) {
  thread_start* start = new thread_start{work, argument};
  HANDLE thread = CreateThread(nullptr, 0, run_thread, start, 0, nullptr);
  if (thread == nullptr) {
    delete start;
    return false;
  }
  CloseHandle(thread);
  return true;
}

unsigned processor_count() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<unsigned>(info.dwNumberOfProcessors) : 1;
}

}  // namespace platform
