// Output details only a POSIX system shows: the descriptions of its own
// signals, the private mode of temporary files, and a standard output that
// refuses writes (/dev/full).
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../support/scratch.h"
#include "output_capture.h"

namespace {

// Signals without a fixed text take the system's description.
TEST(PosixSignalName, SystemDescriptions) {
  EXPECT_STREQ("Hangup", run::signal_name(SIGHUP));
  EXPECT_STREQ("Killed", run::signal_name(SIGKILL));
}

TEST(PosixTempTemplate, FilesArePrivate) {
  test_support::scratch_dir scratch("unit");
  ASSERT_NE("", scratch.path());
  char* name = nullptr;
  FILE* stream = run::create_temp_from_template(&name, (scratch / "QrXXXXXX").c_str());
  ASSERT_NE(nullptr, stream);
  struct stat info;
  ASSERT_EQ(0, stat(name, &info));
  EXPECT_EQ(0600u, info.st_mode & 0777u);
  std::fclose(stream);
  std::free(name);
}

class PosixStdoutAtExit : public testing::Test {
 protected:
  void SetUp() override { output_test::reset_output_state(); }
};

// Points standard output at a device that refuses every write.
void stdout_to_full_device() {
  int full = open("/dev/full", O_WRONLY);
  dup2(full, 1);
  close(full);
}

TEST_F(PosixStdoutAtExit, ReportsFailedWritesWithStatusOne) {
  EXPECT_EXIT(
      {
        stdout_to_full_device();
        std::setvbuf(stdout, nullptr, _IOFBF, 512);
        std::fputs("pending", stdout);
        run::check_stdout_at_exit();
      },
      testing::ExitedWithCode(1),
      std::string("^qormake: write error: stdout: ") + std::strerror(ENOSPC) + "\n$");
  EXPECT_EXIT(
      {
        stdout_to_full_device();
        std::fputs("lost", stdout);
        std::fflush(stdout);
        run::check_stdout_at_exit();
      },
      testing::ExitedWithCode(1), "^qormake: write error: stdout\n$");
}

}  // namespace
