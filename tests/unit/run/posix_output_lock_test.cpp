// The output lock: a handle received from a parent is used only when it leads
// to a lock file of ours; the lock excludes other processes.
#include <cinttypes>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/output_lock.h"

namespace {

std::string hex_text(intptr_t value) {
  char text[40];
  std::snprintf(text, sizeof text, "0x%" PRIxMAX, static_cast<uintmax_t>(value));
  return text;
}

class OutputLock : public testing::Test {
 protected:
  void SetUp() override { platform::output_lock_reset(); }
  void TearDown() override { platform::output_lock_reset(); }
};

TEST_F(OutputLock, UnusableReceivedTextsGiveALockOfOurOwn) {
  FILE* plain = std::tmpfile();
  std::fputs("some other file", plain);
  std::fflush(plain);
  const std::string texts[] = {"", "0x", "zz", "0x5zz", "0x0", hex_text(fileno(plain)), "0x7fffffffffff"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    intptr_t handle = platform::output_lock_open(text.c_str());
    EXPECT_GT(handle, 2);
    EXPECT_NE(fileno(plain), handle);
    platform::output_lock_reset();
  }
  std::fclose(plain);
}

TEST_F(OutputLock, ReceivedLockIsReusedAndInheritable) {
  intptr_t own = platform::output_lock_open(nullptr);
  ASSERT_NE(-1, own);
  EXPECT_EQ(own, platform::output_lock_open("0x1"));  // later calls keep the lock
  EXPECT_EQ(0, fcntl(static_cast<int>(own), F_GETFD) & FD_CLOEXEC);
  // What a sub-make sees: another descriptor number on the same lock file.
  int inherited = dup(static_cast<int>(own));
  platform::output_lock_reset();
  EXPECT_EQ(inherited, platform::output_lock_open(hex_text(inherited).c_str()));
}

TEST_F(OutputLock, HeldLockExcludesOtherProcesses) {
  intptr_t handle = platform::output_lock_open(nullptr);
  ASSERT_NE(-1, handle);
  ASSERT_EQ(0, platform::output_lock_acquire());
  // The death-test child is another process holding the same descriptor.
  EXPECT_EXIT(
      {
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_len = 1;
        fcntl(static_cast<int>(handle), F_GETLK, &probe);
        _exit(probe.l_type == F_WRLCK && probe.l_pid == getppid() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(0, platform::output_lock_release());
}

}  // namespace
