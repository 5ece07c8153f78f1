// The jobserver semaphore on POSIX: a FIFO of token bytes in a directory
// private to the user, opened by sub-makes only under its exact name.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "platform/jobserver_semaphore.h"
#include "platform/process.h"

namespace {

std::string private_dir() { return "/tmp/qormake-" + std::to_string(geteuid()); }

class JobserverSemaphore : public testing::Test {
 protected:
  void TearDown() override { platform::sem_close(); }
};

TEST_F(JobserverSemaphore, CreatedFifoHoldsTheTokensAndGoesAwayOnClose) {
  ASSERT_TRUE(platform::sem_create(2));
  std::string name = platform::sem_name();
  EXPECT_EQ("qormake_semaphore_" + std::to_string(getpid()), name);
  struct stat dir_info;
  ASSERT_EQ(0, lstat(private_dir().c_str(), &dir_info));
  EXPECT_TRUE(S_ISDIR(dir_info.st_mode));
  EXPECT_EQ(0700u, dir_info.st_mode & 0777u);
  std::string path = private_dir() + "/" + name;
  struct stat info;
  ASSERT_EQ(0, lstat(path.c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(0u, info.st_mode & 077u);

  EXPECT_TRUE(platform::sem_try_take());
  EXPECT_TRUE(platform::sem_try_take());
  EXPECT_FALSE(platform::sem_try_take());
  EXPECT_TRUE(platform::release_jobserver_semaphore());
  EXPECT_TRUE(platform::sem_try_take());
  platform::sem_close();
  EXPECT_FALSE(platform::sem_active());
  EXPECT_NE(0, lstat(path.c_str(), &info));
}

TEST_F(JobserverSemaphore, OnlyTheExactNameOfOurOwnFifoOpens) {
  for (const char* name : {"", "../../etc/passwd", "qormake_semaphore_", "qormake_semaphore_12x",
                           "qormake_semaphore_-1", "/tmp/qormake_semaphore_1"}) {
    SCOPED_TRACE(name);
    errno = 0;
    EXPECT_FALSE(platform::sem_open_by_name(name));
    EXPECT_EQ(EINVAL, errno);
  }
  // A regular file under a well-formed name is refused too.
  ASSERT_TRUE(platform::sem_create(0));
  platform::sem_close();
  std::string name = "qormake_semaphore_" + std::to_string(getpid()) + "0";
  std::string path = private_dir() + "/" + name;
  int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_FALSE(platform::sem_open_by_name(name.c_str()));
  EXPECT_FALSE(platform::sem_active());
  unlink(path.c_str());
  EXPECT_FALSE(platform::sem_open_by_name(name.c_str()));
  EXPECT_EQ(ENOENT, errno);
  // What the fatal message shows: the code and the system's text for it.
  platform::sem_error error = platform::sem_last_error();
  EXPECT_EQ(ENOENT, error.code);
  EXPECT_EQ(std::strerror(ENOENT), error.text);
}

TEST_F(JobserverSemaphore, ASubMakeSharesThePoolByName) {
  ASSERT_TRUE(platform::sem_create(1));
  std::string name = platform::sem_name();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The sub-make opens by name (not the inherited descriptor) and keeps
    // the only token.
    platform::sem_open_by_name(name.c_str());
    _exit(platform::sem_try_take() && !platform::sem_try_take() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(platform::sem_try_take());
}

TEST_F(JobserverSemaphore, TheWaitEndsForATokenOrForAChild) {
  ASSERT_TRUE(platform::sem_create(1));
  EXPECT_EQ(1, platform::wait_token_or_child());
  EXPECT_FALSE(platform::sem_try_take());

  // No token: the end of one of our children wakes the wait.
  char program[] = "/bin/true";
  char* argv[] = {program, nullptr};
  char* envp[] = {nullptr};
  platform::process_record* record = platform::start_process(argv, envp, -1, -1);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(0, platform::wait_token_or_child());
  platform::process_record* ended = platform::wait_any_process(true, false);
  EXPECT_EQ(record, ended);
  platform::release_process(ended);

  // A token given back by another process wakes it as well.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(platform::release_jobserver_semaphore() ? 0 : 1);
  // That process is a child too: its end may wake the wait first.
  int woken = platform::wait_token_or_child();
  if (woken == 0) woken = platform::wait_token_or_child();
  EXPECT_EQ(1, woken);
  waitpid(child, nullptr, 0);
}

TEST_F(JobserverSemaphore, AnInterruptBeforeTheWaitEndsIt) {
  ASSERT_TRUE(platform::sem_create(0));
  platform::install_interrupt_handlers(nullptr);
  std::raise(SIGINT);
  EXPECT_EQ(SIGINT, platform::interrupt_signal);
  EXPECT_EQ(0, platform::wait_token_or_child());
  platform::interrupt_signal = 0;
  platform::default_signal_disposition(SIGINT);
  platform::default_signal_disposition(SIGTERM);
}

// A run that ends at once gives back exactly the tokens it still holds
// (the ones given back already are not given twice) and, as the creator,
// removes the FIFO.
TEST_F(JobserverSemaphore, GivingBackAtOnceReturnsWhatIsHeldAndRemovesTheFifo) {
  ASSERT_TRUE(platform::sem_create(3));
  std::string path = private_dir() + "/" + platform::sem_name();
  ASSERT_TRUE(platform::sem_try_take());
  ASSERT_TRUE(platform::sem_try_take());
  ASSERT_TRUE(platform::sem_try_take());
  ASSERT_TRUE(platform::release_jobserver_semaphore());
  platform::sem_give_back_at_once();
  struct stat info;
  EXPECT_NE(0, lstat(path.c_str(), &info));
  unsigned available = 0;
  while (platform::sem_try_take()) ++available;
  EXPECT_EQ(3u, available);
}

}  // namespace
