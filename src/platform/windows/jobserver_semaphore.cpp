// The jobserver semaphore on Windows: a named system semaphore.  Sub-makes
// open it by the name that MAKEFLAGS carries; it disappears with the last
// handle, so nothing is left behind however a process ends.
#include "platform/jobserver_semaphore.h"

#include <cerrno>
#include <string>

#include <windows.h>

#include "platform/windows/interrupt_event.h"
#include "platform/windows/process_table.h"
#include "platform/windows/system_errno.h"
#include "platform/windows/system_message.h"

namespace platform {

namespace {

HANDLE semaphore = nullptr;
std::string semaphore_name;
// Tokens taken and not given back yet: what a process that ends at once
// still owes the pool (the system keeps a semaphore's count when a holder
// dies).
volatile LONG tokens_taken = 0;
// The system error code of the last failed call; errno gets a near value
// for the callers that report through the C library's texts.
DWORD last_error = 0;

// One wait watches at most this many objects: the semaphore, the interrupt
// event and the children.
constexpr unsigned most_wait_handles = MAXIMUM_WAIT_OBJECTS;

bool fail() {
  last_error = GetLastError();
  errno = errno_for_system_error(last_error);
  return false;
}

}  // namespace

bool sem_create(unsigned count) {
  std::string name = "qormake_semaphore_" + std::to_string(static_cast<unsigned long>(GetCurrentProcessId()));
  LONG tokens = static_cast<LONG>(count);
  // A zero maximum is refused by the system; the creator asks for at least
  // one token (two slots or more), so the maximum equals the count.
  HANDLE created = CreateSemaphoreA(nullptr, tokens, tokens, name.c_str());
  if (created == nullptr) return fail();
  // Our process id is unique among live processes, so an existing object of
  // that name is a stranger's: its count is not ours to trust.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(created);
    SetLastError(ERROR_ALREADY_EXISTS);
    return fail();
  }
  semaphore = created;
  semaphore_name = name;
  return true;
}

bool sem_open_by_name(const char* name) {
  semaphore = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name);
  if (semaphore == nullptr) return fail();
  semaphore_name = name;
  return true;
}

// Any text may name a semaphore.
bool sem_is_own_name(const char*) { return true; }

bool sem_join_handed(const char* text, std::string* reason, bool* hint_recursive) {
  *hint_recursive = false;
  sem_close();
  if (sem_open_by_name(text)) return true;
  *reason = "semaphore '" + std::string(text) + "': " + system_message(last_error);
  return false;
}

// Children open the semaphore by its name; nothing is inherited.
const char* sem_auth_text() { return semaphore_name.c_str(); }

// Nothing is inherited by number here.
void sem_note_inherited() {}

bool sem_lend_descriptors(int*, int*) { return false; }

void sem_end_loan() {}

void sem_keep_for_reexec() {}

void sem_close() {
  if (semaphore != nullptr) CloseHandle(semaphore);
  semaphore = nullptr;
  tokens_taken = 0;
  semaphore_name.clear();
}

const char* sem_name() { return semaphore_name.c_str(); }

bool sem_active() { return semaphore != nullptr; }

bool sem_try_take() {
  if (semaphore == nullptr || WaitForSingleObject(semaphore, 0) != WAIT_OBJECT_0) return false;
  InterlockedIncrement(&tokens_taken);
  return true;
}

bool release_jobserver_semaphore() {
  if (semaphore == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return fail();
  }
  if (ReleaseSemaphore(semaphore, 1, nullptr) == 0) return fail();
  if (tokens_taken > 0) InterlockedDecrement(&tokens_taken);
  return true;
}

// One wait over the semaphore, the interrupt event and the running
// children: whichever comes first ends it, so nothing is polled and a child
// that ends while we go to sleep is seen at once.  With more children than
// the wait can watch, those left out are seen at the next wake.
int wait_token_or_child() {
  if (semaphore == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    fail();
    return -1;
  }
  HANDLE handles[most_wait_handles];
  unsigned count = 0;
  handles[count++] = semaphore;
  if (HANDLE interrupt = interrupt_wake_event()) handles[count++] = interrupt;
  count += running_process_handles(reinterpret_cast<void**>(handles + count), most_wait_handles - count);
  DWORD result = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
  if (result == WAIT_OBJECT_0) {
    InterlockedIncrement(&tokens_taken);
    return 1;
  }
  if (result > WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + count) return 0;
  if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count) return 0;
  fail();
  return -1;
}

sem_error sem_last_error() { return sem_error{static_cast<long>(last_error), system_message(last_error)}; }

// The system removes a named semaphore with its last handle.  This may run
// on the console's thread while the main thread goes on, hence the swaps.
void sem_give_back_at_once() {
  HANDLE held = static_cast<HANDLE>(InterlockedExchangePointer(&semaphore, nullptr));
  if (held == nullptr) return;
  LONG owed = InterlockedExchange(&tokens_taken, 0);
  if (owed > 0) ReleaseSemaphore(held, owed, nullptr);
  CloseHandle(held);
}

}  // namespace platform
