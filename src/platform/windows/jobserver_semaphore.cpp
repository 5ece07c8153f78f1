// The jobserver semaphore on Windows: a named system semaphore.  Waiting for
// a token together with the children comes with the Windows process table.
#include "platform/jobserver_semaphore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace platform {

namespace {

HANDLE semaphore = nullptr;
std::string semaphore_name;

}  // namespace

bool sem_create(unsigned count) {
  std::string name = "qormake_semaphore_" + std::to_string(static_cast<unsigned long>(GetCurrentProcessId()));
  LONG tokens = static_cast<LONG>(count);
  semaphore = CreateSemaphoreA(nullptr, tokens, tokens, name.c_str());
  if (semaphore == nullptr) {
    errno = EINVAL;  // the Windows error texts come with the Windows issue
    return false;
  }
  semaphore_name = name;
  return true;
}

bool sem_open_by_name(const char* name) {
  semaphore = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name);
  if (semaphore == nullptr) {
    errno = EINVAL;  // the Windows error texts come with the Windows issue
    return false;
  }
  semaphore_name = name;
  return true;
}

void sem_close() {
  if (semaphore != nullptr) CloseHandle(semaphore);
  semaphore = nullptr;
  semaphore_name.clear();
}

const char* sem_name() { return semaphore_name.c_str(); }

bool sem_active() { return semaphore != nullptr; }

bool sem_try_take() { return semaphore != nullptr && WaitForSingleObject(semaphore, 0) == WAIT_OBJECT_0; }

bool release_jobserver_semaphore() { return semaphore != nullptr && ReleaseSemaphore(semaphore, 1, nullptr) != 0; }

int wait_token_or_child() {
  std::fputs("waiting for a job token is not yet supported on Windows\n", stderr);
  std::exit(2);
}

void sem_remove_on_crash() {}

}  // namespace platform
