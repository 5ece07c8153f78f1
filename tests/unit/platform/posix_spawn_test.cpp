// Starting a child on POSIX: a descriptor that cannot be set up for the
// child fails the start with its error number instead of starting the child
// with its output in the wrong place; the search along PATH; the signal
// state a child starts with.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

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

// Runs `argv` through a pipe child; its output, or "error N" when it could
// not start.
std::string run_child(char* const* argv) {
  char* envp[] = {nullptr};
  platform::pipe_child child;
  errno = 0;
  if (!platform::start_pipe_child(argv, envp, -1, &child)) return "error " + std::to_string(errno);
  std::string output;
  char buffer[4096];
  long got = 0;
  while ((got = platform::read_some(child.read_fd, buffer, sizeof buffer)) > 0)
    output.append(buffer, static_cast<size_t>(got));
  platform::close_fd(child.read_fd);
  int exit_code = -1;
  int signal_number = -1;
  platform::wait_pipe_child(&child, &exit_code, &signal_number);
  return output;
}

void write_program(const std::string& path, const char* text, mode_t mode) {
  std::ofstream(path) << text;
  ASSERT_EQ(0, chmod(path.c_str(), mode));
}

TEST(PosixSpawn, ProgramSearchAlongPath) {
  char pattern[] = "/tmp/qormake-spawn-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const std::string dir = pattern;
  for (const char* sub : {"/bin", "/locked", "/plain"}) ASSERT_EQ(0, mkdir((dir + sub).c_str(), 0755));
  write_program(dir + "/bin/prog", "#!/bin/sh\necho found\n", 0755);
  write_program(dir + "/locked/prog", "#!/bin/sh\necho locked\n", 0644);
  write_program(dir + "/plain/script", "echo no interpreter line\n", 0755);
  const char* saved = std::getenv("PATH");
  const std::string saved_path = saved != nullptr ? saved : "";
  struct Case {
    std::string path;
    std::string program;
    std::string expected;
  };
  const Case cases[] = {
      {dir + "/locked:" + dir + "/bin", "prog", "found\n"},
      {dir + "/missing:" + dir + "/bin", "prog", "found\n"},
      {dir + "/locked:" + dir + "/missing", "prog", "error " + std::to_string(EACCES)},
      {dir + "/missing:" + dir + "/plain", "prog", "error " + std::to_string(ENOENT)},
      {dir + "/plain", "script", "no interpreter line\n"},
      {saved_path, dir + "/bin/prog", "found\n"},
      {saved_path, "", "error " + std::to_string(ENOENT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.program);
    setenv("PATH", c.path.c_str(), 1);
    std::string program = c.program;
    char* argv[] = {program.data(), nullptr};
    EXPECT_EQ(c.expected, run_child(argv));
  }
  setenv("PATH", saved_path.c_str(), 1);
  std::string remove = "rm -rf " + dir;
  ASSERT_EQ(0, std::system(remove.c_str()));
}

// The hex mask of one "Sig...:" line of /proc/<pid>/status.
unsigned long long status_mask(const std::string& status, const char* field) {
  size_t at = status.find(field);
  if (at == std::string::npos) return ~0ULL;
  return std::strtoull(status.c_str() + at + std::strlen(field), nullptr, 16);
}

// A child starts with no signal blocked, even though every signal is blocked
// around its start, and keeps ignoring what this process ignores; this
// process gets its own mask back.
TEST(PosixSpawn, ChildSignalState) {
  signal(SIGHUP, SIG_IGN);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  char cat[] = "cat";
  char file[] = "/proc/self/status";
  char* argv[] = {cat, file, nullptr};
  const std::string status = run_child(argv);
  EXPECT_EQ(0ULL, status_mask(status, "SigBlk:"));
  EXPECT_EQ(1ULL << (SIGHUP - 1), status_mask(status, "SigIgn:") & (1ULL << (SIGHUP - 1)));
  sigset_t now;
  sigprocmask(SIG_BLOCK, nullptr, &now);
  EXPECT_EQ(1, sigismember(&now, SIGUSR1));
  EXPECT_EQ(0, sigismember(&now, SIGINT));
  sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
  signal(SIGHUP, SIG_DFL);
}

}  // namespace
