// The Windows jobserver semaphore and output mutex: tokens, the one wait
// that an interrupt ends, the system's error texts, and the lock emulation.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/jobserver_semaphore.h"
#include "platform/output_lock.h"
#include "platform/process.h"
#include "platform/windows/interrupt_event.h"

namespace {

// Exercises the jobserver semaphore and the output lock, each of which the platform layer keeps as
// state of the whole process. The fixtures therefore close or reset that state after each test, so
// that no test inherits tokens or a held lock.
class WindowsSemaphore : public testing::Test {
 protected:
  void TearDown() override { platform::sem_close(); }
};

TEST_F(WindowsSemaphore, NamedAfterTheProcessAndHoldingItsTokens) {
  ASSERT_TRUE(platform::sem_create(2));
  EXPECT_EQ("qormake_semaphore_" + std::to_string(GetCurrentProcessId()), platform::sem_name());
  EXPECT_TRUE(platform::sem_try_take());
  // A result of 1 means a token was taken. This is the second of two, so the next try fails at
  // once instead of waiting.
  EXPECT_EQ(1, platform::wait_token_or_child());
  EXPECT_FALSE(platform::sem_try_take());
  EXPECT_TRUE(platform::release_jobserver_semaphore());
  EXPECT_TRUE(platform::release_jobserver_semaphore());
  // The maximum is the count the creator gave.
  EXPECT_FALSE(platform::release_jobserver_semaphore());
  EXPECT_EQ(ERROR_TOO_MANY_POSTS, platform::sem_last_error().code);
}

TEST_F(WindowsSemaphore, AMissingNameGivesTheSystemsCodeAndText) {
  EXPECT_FALSE(platform::sem_open_by_name("qormake_semaphore_1"));
  platform::sem_error error = platform::sem_last_error();
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, error.code);
  EXPECT_FALSE(error.text.empty());
  EXPECT_NE('\n', error.text.back());
  // A failed open must not leave a semaphore that looks usable.
  EXPECT_FALSE(platform::sem_active());
}

// Plays the console handler for the test below. The delay gives the main thread time to enter its
// wait, and the signal number is stored before the event is set, so the woken thread finds it.
DWORD WINAPI interrupt_later(void*) {
  Sleep(200);
  // What the console handler does on its own thread.
  platform::interrupt_signal = SIGINT;
  SetEvent(static_cast<HANDLE>(platform::interrupt_wake_event()));
  return 0;
}

TEST_F(WindowsSemaphore, AnInterruptFromAnotherThreadEndsTheWait) {
  ASSERT_TRUE(platform::sem_create(1));
  // Takes the only token, so the wait below cannot end by getting one; its result of 0 comes from
  // the interrupt.
  ASSERT_TRUE(platform::sem_try_take());
  platform::install_interrupt_handlers(nullptr);
  HANDLE thread = CreateThread(nullptr, 0, interrupt_later, nullptr, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ(0, platform::wait_token_or_child());
  // The thread must have ended before the event and signal are cleared, or it could set them again
  // afterwards.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(SIGINT, platform::interrupt_signal);
  ResetEvent(static_cast<HANDLE>(platform::interrupt_wake_event()));
  platform::interrupt_signal = 0;
}

class WindowsOutputLock : public testing::Test {
 protected:
  void SetUp() override { platform::output_lock_reset(); }
  void TearDown() override { platform::output_lock_reset(); }
};

TEST_F(WindowsOutputLock, ASecondLockDoesNotWaitAndAnUnheldUnlockIsRefused) {
  ASSERT_GT(platform::output_lock_open(nullptr), 0);
  EXPECT_EQ(0, platform::output_lock_acquire());
  // Holding is not counted: the second acquire succeeds at once, yet a single release gives the
  // lock up, and the next one fails with EPERM.
  EXPECT_EQ(0, platform::output_lock_acquire());
  EXPECT_EQ(0, platform::output_lock_release());
  errno = 0;
  EXPECT_EQ(-1, platform::output_lock_release());
  EXPECT_EQ(EPERM, errno);
}

TEST_F(WindowsOutputLock, AReceivedHandleIsUsedOnlyWhenItIsOpen) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE parent = CreateMutexA(&inheritable, FALSE, nullptr);
  ASSERT_NE(nullptr, parent);
  char text[40];
  std::snprintf(text, sizeof text, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(parent)));
  // The lock uses the very handle named in the text and then owns it, so the test must not close
  // parent itself.
  EXPECT_EQ(reinterpret_cast<intptr_t>(parent), platform::output_lock_open(text));
  platform::output_lock_reset();  // closes the handle taken over

  // Text that is malformed, zero, negative or names no open handle makes the call open a mutex of
  // its own. 0x7ffffff0 parses well, so only the check for an open handle can reject it.
  for (const char* junk : {"", "0x", "zz", "0x5zz", "0x0", "-1", "0x7ffffff0"}) {
    SCOPED_TRACE(junk);
    intptr_t own = platform::output_lock_open(junk);
    EXPECT_GT(own, 0);
    EXPECT_NE(0x7ffffff0, own);
    platform::output_lock_reset();
  }
}

}  // namespace
