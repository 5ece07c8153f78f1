// The file-name functions where names are POSIX names: '/' the only
// separator, no drives, no network roots; realpath through a symbolic link.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "../support/scratch.h"
#include "expand_fixture.h"
#include "run/run_state.h"

namespace {

using PosixFileNamesTest = expand_test::ExpandFixture;

TEST_F(PosixFileNamesTest, NoDrivesNorBackslashSeparators) {
  const char* saved_directory = run::announced_directory;
  run::announced_directory = "/work/src";
  EXPECT_EQ("./", expand("$(dir C:a)"));
  EXPECT_EQ("./", expand("$(dir a\\b)"));
  EXPECT_EQ("C:a", expand("$(notdir C:a)"));
  EXPECT_EQ("/srv/share", expand("$(abspath //srv/share)"));  // no network roots
  run::announced_directory = saved_directory;
}

// The link is resolved before "..".

TEST_F(PosixFileNamesTest, RealpathResolvesLinksFirst) {
  test_support::scratch_dir scratch("realpath", true);
  ASSERT_NE("", scratch.path());
  // The temporary directory may lie behind a link.
  std::string base = std::filesystem::canonical(scratch.path()).generic_string();
  ASSERT_TRUE(test_support::make_dirs(base + "/sub/deep"));
  ASSERT_EQ(0, symlink((base + "/sub/deep").c_str(), (base + "/link").c_str()));
  const char* saved_directory = run::announced_directory;
  run::announced_directory = scratch.path().c_str();
  EXPECT_EQ(base + "/sub/deep", expand("$(realpath link)"));
  EXPECT_EQ(base + "/sub", expand("$(realpath link/..)"));
  run::announced_directory = saved_directory;
}

}  // namespace
