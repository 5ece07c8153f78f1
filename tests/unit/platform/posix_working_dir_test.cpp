// The working directory as the run reads it: each change of directory is
// seen, also by the absolute names that directory listings are keyed by.
#include <gtest/gtest.h>

#include <string>

#include "../support/scratch.h"
#include "platform/paths.h"
#include "platform/working_dir.h"

namespace {

TEST(WorkingDirectory, EveryChangeIsSeen) {
  std::string before;
  ASSERT_TRUE(platform::read_working_directory(&before));
  test_support::scratch_dir one("cwd-one");
  test_support::scratch_dir two("cwd-two");
  for (const test_support::scratch_dir* dir : {&one, &two}) {
    SCOPED_TRACE(dir->path());
    ASSERT_EQ(0, platform::change_directory(dir->path().c_str()));
    std::string now;
    ASSERT_TRUE(platform::read_working_directory(&now));
    std::string expected;
    ASSERT_EQ(0, platform::change_directory("."));
    ASSERT_TRUE(platform::read_working_directory(&expected));
    EXPECT_EQ(expected, now);
    EXPECT_NE(before, now);
    EXPECT_EQ(now + "/sub", platform::absolute_path("sub"));
  }
  ASSERT_EQ(0, platform::change_directory(before.c_str()));
}

}  // namespace
