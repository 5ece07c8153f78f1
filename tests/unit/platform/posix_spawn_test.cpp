// Starting a child on POSIX: a descriptor that cannot be set up for the
// child fails the start with its error number instead of starting the child
// with its output in the wrong place.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/pipe_process.h"
#include "platform/temp_file.h"

namespace {

TEST(PosixSpawn, UnusableErrorDescriptorRefusesTheStart) {
  char shell[] = "/bin/sh";
  char flag[] = "-c";
  char command[] = "exit 3";
  char* argv[] = {shell, flag, command, nullptr};
  char* envp[] = {nullptr};

  platform::pipe_child child;
  errno = 0;
  EXPECT_FALSE(platform::start_pipe_child(argv, envp, 1 << 30, &child));
  EXPECT_EQ(EBADF, errno);
  EXPECT_EQ(-1, child.process);

  ASSERT_TRUE(platform::start_pipe_child(argv, envp, -1, &child));
  int exit_code = -1;
  int signal_number = -1;
  platform::close_fd(child.read_fd);
  platform::wait_pipe_child(&child, &exit_code, &signal_number);
  EXPECT_EQ(3, exit_code);
  EXPECT_EQ(0, signal_number);
}

}  // namespace
