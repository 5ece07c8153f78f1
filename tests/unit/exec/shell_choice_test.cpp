// The shell choice: the command interpreter by name, a shell file named
// directly or found along the makefile's PATH, and which kind of shell it is.
#include <filesystem>
#include <memory>
#include <string>

#include "../support/scratch.h"
#include "../vars/var_test_fixture.h"
#include "exec/shell_choice.h"
#include "platform/paths.h"

namespace exec {
namespace {

// Exercises the choice of default shell through the globals it reads and writes: the shell path,
// the Unix-style and batch-mode flags, and whether a command interpreter exists. Setup builds two
// programs, one below "bash" and one below "bin", whose paths differ in containing "sh". The tests
// then ask for shells by interpreter name, full path, bare name or null, and check the flags and
// the path together. A failed request must leave the earlier choice in place.
class ShellChoiceTest : public vars::VarTest {
 protected:
  void SetUp() override {
    VarTest::SetUp();
    // The text "sh" anywhere in a shell's path makes it Unix-style, so the
    // directory must not contain it by chance.
    do {
      scratch_ = std::make_unique<test_support::scratch_dir>("choice");
      dir_ = scratch_->path();
      ASSERT_NE("", dir_);
      // Clearing the path sends the loop round again. The next directory is made before the
      // assignment destroys the old one, so the two exist together and cannot share a name.
      if (dir_.find("sh") != std::string::npos || dir_.find("SH") != std::string::npos) dir_.clear();
    } while (dir_.empty());
    make_program("bash/tool");
    make_program("bin/tool");
    reset_shell_choice();
    has_command_interpreter = true;
    unixy = false;
    batch_mode_shell = true;
  }
  void TearDown() override {
    scratch_.reset();
    // The path search test turns on verbose output, which would otherwise carry over into later
    // tests.
    run::settings.debug_mask = 0;
    reset_shell_choice();
    VarTest::TearDown();
  }
  void make_program(const std::string& relative) {
    std::string path = dir_ + "/" + relative;
    ASSERT_TRUE(test_support::write_file(path));
    namespace fs = std::filesystem;
    // The bits add up to 0755, so the file passes as a program and not just as readable text.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  std::unique_ptr<test_support::scratch_dir> scratch_;
  std::string dir_;
};

TEST_F(ShellChoiceTest, TheCommandInterpreterByNameMeansBatchMode) {
  struct Case {
    const char* token;
    const char* want;
  };
  // The last part of the path decides, with or without ".exe" and in either case. None of these
  // files is created here, and backslashes come back as slashes.
  const Case cases[] = {
      {"cmd", "cmd"},
      {"CMD.EXE", "CMD.EXE"},
      {"C:\\x\\cmd.exe", "C:/x/cmd.exe"},
      {"C:/x/Cmd", "C:/x/Cmd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // Both flags start opposite to the expected result, so each row proves that the call sets
    // them.
    unixy = true;
    batch_mode_shell = false;
    EXPECT_TRUE(find_and_set_shell(c.token));
    EXPECT_TRUE(batch_mode_shell);
    EXPECT_FALSE(unixy);
    EXPECT_EQ(c.want, default_shell);
  }
  // Not the interpreter, and no such file anywhere.
  EXPECT_FALSE(find_and_set_shell("C:/x/mycmd.exe"));
  EXPECT_EQ("C:/x/Cmd", default_shell);
}

TEST_F(ShellChoiceTest, AShellFileIsUnixStyleWhenItsPathContainsSh) {
  std::string plain = dir_ + "/bin/tool";
  EXPECT_TRUE(find_and_set_shell(plain.c_str()));
  EXPECT_EQ(plain, default_shell);
  EXPECT_TRUE(batch_mode_shell);
  EXPECT_FALSE(unixy);

  // The program's own name is the same as before; the "sh" comes from its directory "bash".
  std::string in_bash = dir_ + "/bash/tool";
  EXPECT_TRUE(find_and_set_shell(in_bash.c_str()));
  EXPECT_EQ(in_bash, default_shell);
  EXPECT_TRUE(unixy);
  EXPECT_FALSE(batch_mode_shell);
}

TEST_F(ShellChoiceTest, WithoutACommandInterpreterEveryShellIsUnixStyle) {
  // The same file that meant batch mode in the test above is now Unix-style, though its path has
  // no "sh".
  has_command_interpreter = false;
  unixy = false;
  batch_mode_shell = true;
  std::string plain = dir_ + "/bin/tool";
  EXPECT_TRUE(find_and_set_shell(plain.c_str()));
  EXPECT_TRUE(unixy);
  EXPECT_FALSE(batch_mode_shell);
  // With no interpreter the name gets no special treatment, and no file answers to it.
  EXPECT_FALSE(find_and_set_shell("cmd.exe"));
}

TEST_F(ShellChoiceTest, ABareNameIsSearchedAlongTheMakefilePath) {
  EXPECT_FALSE(find_and_set_shell("tool"));  // no PATH variable
  std::string separator(1, platform::path_list_separator());
  // The first directory does not exist and is passed over. The other two both hold the program, so
  // finding it under "bash" shows that the order of the list counts.
  std::string path = dir_ + "/none" + separator + dir_ + "/bash" + separator + dir_ + "/bin";
  define("PATH", path.c_str());
  run::settings.debug_mask = run::debug_verbose;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(find_and_set_shell("tool"));
  EXPECT_EQ("find_and_set_shell() path search set default_shell = " + dir_ + "/bash/tool\n",
            testing::internal::GetCapturedStdout());
  EXPECT_TRUE(unixy);
  EXPECT_FALSE(find_and_set_shell("nosuch"));
  EXPECT_EQ(dir_ + "/bash/tool", default_shell);
}

TEST_F(ShellChoiceTest, TheDefaultShellOnceFoundIsNotLookedUpAgain) {
  // No such file is created, so success below can come only from the remembered choice.
  default_shell = "C:/gone/sh.exe";
  shell_not_found = true;
  // Null asks for the default shell, and the answer is then the opposite of the not-found flag.
  EXPECT_FALSE(find_and_set_shell(nullptr));
  shell_not_found = false;
  EXPECT_TRUE(find_and_set_shell(nullptr));
  EXPECT_TRUE(find_and_set_shell("C:/gone/sh.exe"));
  EXPECT_TRUE(unixy);  // the path contains "sh"
}

}  // namespace
}  // namespace exec
