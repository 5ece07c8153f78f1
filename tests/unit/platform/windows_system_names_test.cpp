// The names this system starts from: its shell and how its libraries
// (import libraries and DLLs first) are named.
#include <gtest/gtest.h>

#include "platform/default_shell.h"
#include "platform/paths.h"

namespace {

TEST(WindowsSystemNames, ShellAndLibraryPatterns) {
  EXPECT_STREQ("sh.exe", platform::default_shell_name());
  EXPECT_STREQ("lib%.dll.a %.dll.a lib%.a %.lib lib%.dll %.dll", platform::default_lib_patterns());
}

}  // namespace
