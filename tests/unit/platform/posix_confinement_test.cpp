// Confinement of a process to one directory (a POSIX layer feature): paths
// inside pass, everything else (and every child process) is refused with EACCES.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/confinement.h"
#include "platform/dir_list.h"
#include "platform/makefile_stream.h"
#include "platform/pipe_process.h"
#include "platform/user_home.h"

namespace {

// Confines the test process to one directory, then checks both the path decision and the platform
// calls that depend on it. The confinement belongs to the whole process, so TearDown lifts it with
// a null directory; otherwise later tests in the same run would be refused too.
class ConfinementTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::confine_to_directory("/tmp/confined")); }
  void TearDown() override { platform::confine_to_directory(nullptr); }
};

TEST_F(ConfinementTest, PathsInsideOnly) {
  struct Case {
    const char* path;
    bool allowed;
  };
  const Case cases[] = {
      {"/tmp/confined", true},
      {"/tmp/confined/a/b", true},
      {"/tmp/confined/a/../b", true},
      {"/tmp/confined/./", true},
      {"/tmp/confined/../x", false},
      {"/tmp/confined2/a", false},
      {"/tmp/confine", false},
      {"/etc/passwd", false},
      {"/tmp/confined/a/../../x", false},
      {"/", false},
  };
  // Whole path components count, after ".." is resolved: /tmp/confined2 shares only the leading
  // text, and /tmp/confined/a/../../x climbs out to /tmp/x.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, so that an EACCES left by an earlier one cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(c.allowed, platform::may_reach_path(c.path));
    if (!c.allowed) {
      EXPECT_EQ(EACCES, errno);
    }
  }
}

TEST_F(ConfinementTest, SystemCallsRefuseOutside) {
  platform::file_status status;
  errno = 0;
  EXPECT_EQ(-1, platform::stat_path("/", &status));
  EXPECT_EQ(EACCES, errno);
  platform::makefile_status makefile;
  EXPECT_EQ(nullptr, platform::open_makefile_stream("/etc/hostname", &makefile));
  EXPECT_EQ(nullptr, platform::open_dir_stream("/"));
  char shell[] = "/bin/sh";
  char* argv[] = {shell, nullptr};
  char* envp[] = {nullptr};
  std::string home;
  EXPECT_FALSE(platform::user_home_directory("root", 4, &home));
  platform::pipe_child child;
  // Earlier refusals may have left EACCES here, so errno is cleared again.
  errno = 0;
  EXPECT_FALSE(platform::start_pipe_child(argv, envp, -1, &child));
  EXPECT_EQ(EACCES, errno);
}

}  // namespace
