// The message routines: prefixes, endings, nesting level, long texts, the
// system error text, and the fatal exit.
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "output_capture.h"
#include "run/messages.h"

namespace {

using output_test::capture_streams;

// Checks the wording of messages and the stream they go to. The tests set global output state
// directly, such as the nesting level and the announced directory, so the fixture resets it before
// and after each test. Text is caught with capture_streams; its one-file form is used where the
// order between the two streams matters. Fatal messages end the process, so they run under
// EXPECT_EXIT, which matches the standard error of a child process against a pattern.
class OutputMessages : public testing::Test {
 protected:
  void SetUp() override { output_test::reset_output_state(); }
  void TearDown() override { output_test::reset_output_state(); }
};

enum class routine { info_prefixed, info_bare, error };

TEST_F(OutputMessages, PrefixesAndEndings) {
  struct Case {
    routine call;
    unsigned level;
    const char* file;  // location of msg_error; null for none
    const char* want_out;
    const char* want_err;
  };
  // A location replaces the program name together with its level: at level 2 the prefix is
  // "Makefile:12:", not "qormake[2]:". Level 0 shows no brackets, and the bare form has no prefix
  // at any level tried here.
  const Case cases[] = {
      {routine::error, 0, nullptr, "", "qormake: bad thing 7\n"},
      {routine::error, 2, nullptr, "", "qormake[2]: bad thing 7\n"},
      {routine::error, 2, "Makefile", "", "Makefile:12: bad thing 7\n"},
      {routine::info_prefixed, 0, nullptr, "qormake: bad thing 7\n", ""},
      {routine::info_prefixed, 2, nullptr, "qormake[2]: bad thing 7\n", ""},
      {routine::info_bare, 2, nullptr, "bad thing 7\n", ""},
  };
  for (const Case& c : cases) {
    // In each row one of the two texts is empty, so the trace shows the other.
    SCOPED_TRACE(c.want_out[0] != '\0' ? c.want_out : c.want_err);
    run::nesting_level = c.level;
    run::source_loc loc{c.file, 12};
    capture_streams capture;
    switch (c.call) {
      case routine::info_prefixed:
        run::msg_info(true, "bad %s %d", "thing", 7);
        break;
      case routine::info_bare:
        run::msg_info(false, "bad %s %d", "thing", 7);
        break;
      case routine::error:
        run::msg_error(c.file ? &loc : nullptr, "bad %s %d", "thing", 7);
        break;
    }
    EXPECT_EQ(c.want_out, capture.out());
    EXPECT_EQ(c.want_err, capture.err());
  }
}

TEST_F(OutputMessages, HugeTextIsWhole) {
  std::string huge(200000, 'x');
  // The mark at the end would be missing if a long text were cut. The second message holds the
  // text twice, 400,007 characters before its newline.
  huge += "END";
  capture_streams capture;
  run::msg_error(nullptr, "%s", huge.c_str());
  run::msg_info(false, "%s|%s", huge.c_str(), huge.c_str());
  EXPECT_EQ("qormake: " + huge + "\n", capture.err());
  EXPECT_EQ(huge + "|" + huge + "\n", capture.out());
}

TEST_F(OutputMessages, PerrorAddsSystemText) {
  capture_streams capture;
  // Set after the capture is built, because opening and duplicating files may change errno.
  errno = ENOENT;
  run::msg_perror("cannot open: ", "foo.mk");
  EXPECT_EQ(std::string("qormake: cannot open: foo.mk: ") + std::strerror(ENOENT) + "\n", capture.err());
}

TEST_F(OutputMessages, WriteTextIgnoresEmptyAndGoesToChosenSide) {
  capture_streams capture;
  // Null and empty text are both accepted and write nothing. The texts below come out as given,
  // without prefix or added newline.
  run::write_text(false, nullptr);
  run::write_text(false, "");
  run::write_text(false, "out\n");
  run::write_text(true, "err\n");
  EXPECT_EQ("out\n", capture.out());
  EXPECT_EQ("err\n", capture.err());
}

TEST_F(OutputMessages, EnteringLineOnceBeforeFirstMessageLeavingAtClose) {
  run::settings.print_directory = true;
  run::announced_directory = "/src/lib";
  capture_streams capture(true);
  // The first message brings out the Entering line; the second must not repeat it, although it
  // goes to the other stream.
  run::msg_info(false, "one");
  run::msg_error(nullptr, "two");
  // Closing without a sink writes the Leaving line that pairs with the earlier Entering line.
  run::close_output(nullptr);
  EXPECT_EQ(
      "qormake: Entering directory '/src/lib'\n"
      "one\n"
      "qormake: two\n"
      "qormake: Leaving directory '/src/lib'\n",
      capture.out());
}

TEST_F(OutputMessages, DirectoryLineForms) {
  struct Case {
    bool entering;
    unsigned level;
    const char* dir;
    int data_base;
    const char* want;
  };
  // A null directory changes the wording and drops the quotes. While the data base is printed the
  // line starts with "# ", ahead of the program name.
  const Case cases[] = {
      {true, 0, "/a b", 0, "qormake: Entering directory '/a b'\n"},
      {false, 3, "/a b", 0, "qormake[3]: Leaving directory '/a b'\n"},
      {true, 0, nullptr, 0, "qormake: Entering an unknown directory\n"},
      {false, 1, nullptr, 0, "qormake[1]: Leaving an unknown directory\n"},
      {true, 2, "/d", 1, "# qormake[2]: Entering directory '/d'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    run::nesting_level = c.level;
    run::announced_directory = c.dir;
    run::settings.print_data_base = c.data_base;
    capture_streams capture;
    // print_directory is off after the reset, yet the line is written: announce_directory does not
    // depend on that setting.
    EXPECT_EQ(1, run::announce_directory(c.entering));
    EXPECT_EQ(c.want, capture.out());
  }
}

TEST_F(OutputMessages, FatalEndsWithStopAndStatusTwo) {
  run::source_loc loc{"rules.mk", 4};
  // The anchors let nothing else appear on standard error. Stars, brackets and dots are escaped
  // once for the pattern and once more for the C++ string.
  EXPECT_EXIT(run::msg_fatal(nullptr, "no targets"), testing::ExitedWithCode(2),
              "^qormake: \\*\\*\\* no targets\\.  Stop\\.\n$");
  run::nesting_level = 2;
  EXPECT_EXIT(run::msg_fatal(nullptr, "no targets"), testing::ExitedWithCode(2),
              "^qormake\\[2\\]: \\*\\*\\* no targets\\.  Stop\\.\n$");
  EXPECT_EXIT(run::msg_fatal(&loc, "missing %s", "separator"), testing::ExitedWithCode(2),
              "^rules\\.mk:4: \\*\\*\\* missing separator\\.  Stop\\.\n$");
  // The system text for this value must appear between the message and "Stop."; the level is still
  // 2 from above.
  errno = EACCES;
  EXPECT_EXIT(run::msg_fatal_perror("tmpfile"), testing::ExitedWithCode(2),
              std::string("^qormake\\[2\\]: \\*\\*\\* tmpfile: ") + std::strerror(EACCES) + "\\.  Stop\\.\n$");
}

}  // namespace
