// Signal texts, temporary files from a template, and the exit hook that
// reports a failed standard output.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "output_capture.h"

namespace {

TEST(OutputSignalName, Table) {
  struct Case {
    int number;
    const char* want;
  };
  const Case cases[] = {
      {0, "unknown signal"},       {SIGINT, "Interrupt"},    {SIGILL, "Illegal Instruction"},
      {SIGFPE, "Floating point exception"}, {SIGSEGV, "Segmentation fault"}, {SIGTERM, "Terminated"},
      {SIGABRT, "Aborted"},        // Signals without a fixed text take the system's description.
      {SIGHUP, "Hangup"},          {SIGKILL, "Killed"},
      {23, "Signal 23"},           {-1, "Signal -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_STREQ(c.want, run::signal_name(c.number));
  }
}

class OutputTempTemplate : public testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/qormake_unit_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir_template));
    dir_ = dir_template;
  }
  void TearDown() override {
    for (const std::string& name : made_) unlink(name.c_str());
    rmdir(dir_.c_str());
  }
  std::string dir_;
  std::vector<std::string> made_;
};

TEST_F(OutputTempTemplate, UniquePrivateFilesFromOneTemplate) {
  const std::string template_text = dir_ + "/QrXXXXXX";
  for (int i = 0; i < 3; ++i) {
    char* name = nullptr;
    FILE* stream = run::create_temp_from_template(&name, template_text.c_str());
    ASSERT_NE(nullptr, stream);
    ASSERT_NE(nullptr, name);
    made_.push_back(name);
    EXPECT_EQ(0, std::strncmp(name, template_text.c_str(), template_text.size() - 6));
    EXPECT_EQ(nullptr, std::strstr(name, "XXXXXX"));
    struct stat info;
    ASSERT_EQ(0, stat(name, &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    EXPECT_EQ(0, std::fputs("x\n", stream) < 0);
    std::fclose(stream);
    std::free(name);
  }
  std::sort(made_.begin(), made_.end());
  EXPECT_EQ(made_.end(), std::adjacent_find(made_.begin(), made_.end()));
}

TEST_F(OutputTempTemplate, FailureHandsOutNoName) {
  const std::string bad[] = {dir_ + "/no-placeholder", dir_ + "/missing/QrXXXXXX"};
  for (const std::string& template_text : bad) {
    SCOPED_TRACE(template_text);
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(nullptr, run::create_temp_from_template(&name, template_text.c_str()));
    EXPECT_EQ(nullptr, name);
  }
}

class OutputStdoutAtExit : public testing::Test {
 protected:
  void SetUp() override { output_test::reset_output_state(); }
};

// Points standard output at a device that refuses every write.
void stdout_to_full_device() {
  int full = open("/dev/full", O_WRONLY);
  dup2(full, 1);
  close(full);
}

TEST_F(OutputStdoutAtExit, ReportsFailedWritesWithStatusOne) {
  EXPECT_EXIT(
      {
        stdout_to_full_device();
        std::setvbuf(stdout, nullptr, _IOFBF, 512);
        std::fputs("pending", stdout);
        run::check_stdout_at_exit();
      },
      testing::ExitedWithCode(1), std::string("^qormake: write error: stdout: ") + std::strerror(ENOSPC) + "\n$");
  EXPECT_EXIT(
      {
        stdout_to_full_device();
        std::fputs("lost", stdout);
        std::fflush(stdout);
        run::check_stdout_at_exit();
      },
      testing::ExitedWithCode(1), "^qormake: write error: stdout\n$");
  EXPECT_EXIT(
      {
        run::check_stdout_at_exit();
        std::_Exit(7);
      },
      testing::ExitedWithCode(7), "^$");
}

}  // namespace
