// The names this system starts from: its shell and how its libraries are named.
#include <gtest/gtest.h>

#include "platform/default_shell.h"
#include "platform/paths.h"

namespace {

TEST(PosixSystemNames, ShellAndLibraryPatterns) {
  EXPECT_STREQ("/bin/sh", platform::default_shell_name());
  EXPECT_STREQ("lib%.so lib%.a", platform::default_lib_patterns());
}

}  // namespace
