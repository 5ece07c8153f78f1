// Signal texts, temporary files from a template, and the exit hook that
// reports a failed standard output.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/scratch.h"
#include "output_capture.h"

namespace {

// Checks three separate helpers: the names of signals, the making of temporary files from a
// template, and the check of standard output at exit. The file tests build their templates inside
// a scratch directory held by their fixture. The exit test runs in a child process, since its
// statement ends the process.
TEST(OutputSignalName, Table) {
  struct Case {
    int number;
    const char* want;
  };
  // Zero has a text of its own. Other numbers without a name, negative ones included, fall back to
  // "Signal" and the number.
  const Case cases[] = {
      {0, "unknown signal"},
      {SIGINT, "Interrupt"},
      {SIGILL, "Illegal Instruction"},
      {SIGFPE, "Floating point exception"},
      {SIGSEGV, "Segmentation fault"},
      {SIGTERM, "Terminated"},
      {SIGABRT, "Aborted"},
      {23, "Signal 23"},
      {-1, "Signal -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_STREQ(c.want, run::signal_name(c.number));
  }
}

class OutputTempTemplate : public testing::Test {
 protected:
  // An empty path means there is no scratch directory; a failed assertion here keeps the test body
  // from running.
  void SetUp() override { ASSERT_NE("", dir_); }
  // Must stay declared before dir_, whose initializer reads the path from it.
  test_support::scratch_dir scratch_{"unit"};
  std::string dir_ = scratch_.path();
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
    // All but the six placeholder characters must be unchanged.
    EXPECT_EQ(0, std::strncmp(name, template_text.c_str(), template_text.size() - 6));
    EXPECT_EQ(nullptr, std::strstr(name, "XXXXXX"));
    EXPECT_EQ(0, std::fputs("x\n", stream) < 0);
    std::fclose(stream);
    // The name belongs to the caller; made_ already holds a copy.
    std::free(name);
  }
  std::sort(made_.begin(), made_.end());
  // Sorting brings equal names together, so finding no equal neighbours proves the three differ.
  EXPECT_EQ(made_.end(), std::adjacent_find(made_.begin(), made_.end()));
}

TEST_F(OutputTempTemplate, FailureHandsOutNoName) {
  const std::string bad[] = {dir_ + "/no-placeholder", dir_ + "/missing/QrXXXXXX"};
  for (const std::string& template_text : bad) {
    SCOPED_TRACE(template_text);
    // A non-null start value, not dereferenced, shows that failure sets the name to null itself.
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(nullptr, run::create_temp_from_template(&name, template_text.c_str()));
    EXPECT_EQ(nullptr, name);
  }
}

class OutputStdoutAtExit : public testing::Test {
 protected:
  void SetUp() override { output_test::reset_output_state(); }
};

TEST_F(OutputStdoutAtExit, AGoodStreamLeavesTheExitAlone) {
  // Status 7 can only come from the _Exit call, so the check returned without ending the process.
  EXPECT_EXIT(
      {
        run::check_stdout_at_exit();
        std::_Exit(7);
      },
      testing::ExitedWithCode(7), "^$");
}

}  // namespace
