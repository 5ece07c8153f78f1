// The output lock on Windows: an unnamed mutex created inheritable, so every
// child process (sub-makes included) holds the same handle.
#include "platform/output_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace platform {

namespace {

HANDLE lock_handle = nullptr;
// The last request was a lock that succeeded: a second lock in a row must not
// wait, since this process already owns the mutex.
bool holding = false;

// The handle written in `text` ("0x" optional), or null when the text is
// missing or has anything after the number.
HANDLE parse_handle(const char* text) {
  if (text == nullptr || *text == '\0') return nullptr;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 16);
  if (*end != '\0') {
    errno = EINVAL;
    return nullptr;
  }
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
}

}  // namespace

intptr_t output_lock_open(const char* inherited_text) {
  if (lock_handle != nullptr) return reinterpret_cast<intptr_t>(lock_handle);
  lock_handle = parse_handle(inherited_text);
  if (lock_handle == nullptr) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    lock_handle = CreateMutexA(&inheritable, FALSE, nullptr);
    if (lock_handle == nullptr) {
      std::fprintf(stderr, "CreateMutex: error %lu\n", GetLastError());
      errno = ENOLCK;
      return -1;
    }
  }
  return reinterpret_cast<intptr_t>(lock_handle);
}

int output_lock_acquire() {
  if (lock_handle == nullptr) {
    errno = EINVAL;
    return -1;
  }
  if (holding) return 0;
  DWORD result = WaitForSingleObject(lock_handle, INFINITE);
  if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
    holding = true;
    return 0;
  }
  DWORD error = GetLastError();
  errno = (error == ERROR_INVALID_FUNCTION || error == ERROR_INVALID_HANDLE) ? EINVAL : EDEADLK;
  return -1;
}

int output_lock_release() {
  if (lock_handle == nullptr) {
    errno = EINVAL;
    return -1;
  }
  holding = false;
  if (ReleaseMutex(lock_handle)) return 0;
  errno = GetLastError() == ERROR_NOT_OWNER ? EPERM : EINVAL;
  return -1;
}

void output_lock_reset() {
  if (lock_handle != nullptr) CloseHandle(lock_handle);
  lock_handle = nullptr;
  holding = false;
}

}  // namespace platform
