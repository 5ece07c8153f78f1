// The output lock on Windows: an unnamed mutex created inheritable, so every
// child process (sub-makes included) holds the same handle; its value
// travels as --sync-mutex=0x<handle>.
#include "platform/output_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <windows.h>

namespace platform {

namespace {

HANDLE lock_handle = nullptr;
// The last request was a lock that succeeded: a second lock in a row must not
// wait, since this process already owns the mutex.
bool holding = false;

// The handle written in `text` ("0x" optional, hex digits, nothing after),
// or null with errno EINVAL.
HANDLE parse_handle(const char* text) {
  errno = EINVAL;
  if (text == nullptr) return nullptr;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  if (*text == '\0') return nullptr;
  uintptr_t value = 0;
  for (; *text != '\0'; ++text) {
    char c = *text;
    int digit = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
    if (digit < 0 || value > (UINTPTR_MAX >> 4)) return nullptr;
    value = value * 16 + static_cast<uintptr_t>(digit);
  }
  errno = 0;
  return reinterpret_cast<HANDLE>(value);
}

// A received value is used only when it is an open handle of this process;
// anything else would make every lock fail, so a lock of our own serves.
bool is_open_handle(HANDLE handle) {
  DWORD flags = 0;
  return handle != nullptr && GetHandleInformation(handle, &flags) != 0;
}

int fail_with(int error) {
  errno = error;
  return -1;
}

}  // namespace

intptr_t output_lock_open(const char* inherited_text) {
  if (lock_handle != nullptr) return reinterpret_cast<intptr_t>(lock_handle);
  HANDLE inherited = parse_handle(inherited_text);
  if (is_open_handle(inherited)) {
    lock_handle = inherited;
    return reinterpret_cast<intptr_t>(lock_handle);
  }
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  lock_handle = CreateMutexA(&inheritable, FALSE, nullptr);
  if (lock_handle == nullptr) {
    std::fprintf(stderr, "CreateMutex: error %lu\n", GetLastError());
    return fail_with(ENOLCK);
  }
  return reinterpret_cast<intptr_t>(lock_handle);
}

int output_lock_acquire() {
  if (lock_handle == nullptr) return fail_with(EINVAL);
  if (holding) return 0;
  DWORD result = WaitForSingleObject(lock_handle, INFINITE);
  // An abandoned mutex was held by a sub-make that died while printing: the
  // lock is ours now all the same.
  if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
    holding = true;
    return 0;
  }
  DWORD error = GetLastError();
  return fail_with(error == ERROR_INVALID_FUNCTION || error == ERROR_INVALID_HANDLE ? EINVAL : EDEADLK);
}

int output_lock_release() {
  if (lock_handle == nullptr) return fail_with(EINVAL);
  holding = false;
  if (ReleaseMutex(lock_handle)) return 0;
  return fail_with(GetLastError() == ERROR_NOT_OWNER ? EPERM : EINVAL);
}

void output_lock_reset() {
  if (lock_handle != nullptr) CloseHandle(lock_handle);
  lock_handle = nullptr;
  holding = false;
}

}  // namespace platform
