// The file-name functions where names are Windows names: a drive prefix
// belongs to the directory part, '\\' separates too, network roots stay.
#include <string>

#include "expand_fixture.h"
#include "run/run_state.h"

namespace {

using WindowsFileNamesTest = expand_test::ExpandFixture;

TEST_F(WindowsFileNamesTest, DrivesAndBackslashSeparators) {
  const char* saved_directory = run::announced_directory;
  run::announced_directory = "/work/src";
  EXPECT_EQ("C:", expand("$(dir C:a)"));
  EXPECT_EQ("a\\", expand("$(dir a\\b)"));
  EXPECT_EQ("a", expand("$(notdir C:a)"));
  EXPECT_EQ("b", expand("$(notdir a\\b)"));
  EXPECT_EQ("//srv/share", expand("$(abspath //srv/share)"));
  run::announced_directory = saved_directory;
}

}  // namespace
