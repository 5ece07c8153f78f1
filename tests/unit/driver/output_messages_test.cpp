// The message routines: prefixes, endings, nesting level, long texts, the
// system error text, and the fatal exit.
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "output_capture.h"

namespace {

using output_test::capture_streams;

// Each test sets the driver's output globals, captures the streams, calls a message routine and
// compares the exact text on each side. Nesting level, announced directory and print switches are
// globals, so the fixture resets the output state before and after each test. The fatal routines
// end the process, so they run inside EXPECT_EXIT, which matches the child's status and error
// text.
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
  // Errors go to the error stream and information to standard output. A level of 0 adds no
  // brackets. A location replaces both the program name and the level, so level 2 with a Makefile
  // location shows no "[2]".
  const Case cases[] = {
      {routine::error, 0, nullptr, "", "qormake: bad thing 7\n"},
      {routine::error, 2, nullptr, "", "qormake[2]: bad thing 7\n"},
      {routine::error, 2, "Makefile", "", "Makefile:12: bad thing 7\n"},
      {routine::info_prefixed, 0, nullptr, "qormake: bad thing 7\n", ""},
      {routine::info_prefixed, 2, nullptr, "qormake[2]: bad thing 7\n", ""},
      {routine::info_bare, 2, nullptr, "bad thing 7\n", ""},
  };
  for (const Case& c : cases) {
    // One of the two expected texts is empty in each row, so the trace shows the other.
    SCOPED_TRACE(c.want_out[0] != '\0' ? c.want_out : c.want_err);
    driver::nesting_level = c.level;
    driver::source_loc loc{c.file, 12};
    capture_streams capture;
    switch (c.call) {
      case routine::info_prefixed: driver::msg_info(true, 5, "bad %s %d", "thing", 7); break;
      case routine::info_bare: driver::msg_info(false, 5, "bad %s %d", "thing", 7); break;
      case routine::error: driver::msg_error(c.file ? &loc : nullptr, 5, "bad %s %d", "thing", 7); break;
    }
    EXPECT_EQ(c.want_out, capture.out());
    EXPECT_EQ(c.want_err, capture.err());
  }
}

TEST_F(OutputMessages, HugeTextWithTinyHintIsWhole) {
  std::string huge(200000, 'x');
  huge += "END";
  capture_streams capture;
  // The hints 1 and 0 are far below the real lengths, 200003 characters here and 400007 in the
  // next call. The END marker shows that the tail arrived too.
  driver::msg_error(nullptr, 1, "%s", huge.c_str());
  driver::msg_info(false, 0, "%s|%s", huge.c_str(), huge.c_str());
  EXPECT_EQ("qormake: " + huge + "\n", capture.err());
  EXPECT_EQ(huge + "|" + huge + "\n", capture.out());
}

TEST_F(OutputMessages, PerrorAddsSystemText) {
  capture_streams capture;
  // Set after the capture is in place, since starting the capture could itself change errno.
  errno = ENOENT;
  driver::msg_perror("cannot open: ", "foo.mk");
  EXPECT_EQ(std::string("qormake: cannot open: foo.mk: ") + std::strerror(ENOENT) + "\n", capture.err());
}

TEST_F(OutputMessages, WriteTextIgnoresEmptyAndGoesToChosenSide) {
  capture_streams capture;
  // Null and empty text must add nothing, not even a line ending.
  driver::write_text(false, nullptr);
  driver::write_text(false, "");
  driver::write_text(false, "out\n");
  driver::write_text(true, "err\n");
  EXPECT_EQ("out\n", capture.out());
  EXPECT_EQ("err\n", capture.err());
}

TEST_F(OutputMessages, EnteringLineOnceBeforeFirstMessageLeavingAtClose) {
  driver::opt_print_directory = 1;
  driver::announced_directory = "/src/lib";
  // With true, the error text is also read from out(), which lets one comparison check the order
  // across both kinds of message.
  capture_streams capture(true);
  // The first message brings out the Entering line, the second must not repeat it, and
  // close_output adds the Leaving line.
  driver::msg_info(false, 0, "one");
  driver::msg_error(nullptr, 0, "two");
  driver::close_output(nullptr);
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
  // A null directory gives the "unknown directory" wording without quotes. With the data base
  // switch on, the line starts with "# ", ahead of the program name.
  const Case cases[] = {
      {true, 0, "/a b", 0, "qormake: Entering directory '/a b'\n"},
      {false, 3, "/a b", 0, "qormake[3]: Leaving directory '/a b'\n"},
      {true, 0, nullptr, 0, "qormake: Entering an unknown directory\n"},
      {false, 1, nullptr, 0, "qormake[1]: Leaving an unknown directory\n"},
      {true, 2, "/d", 1, "# qormake[2]: Entering directory '/d'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    driver::nesting_level = c.level;
    driver::announced_directory = c.dir;
    driver::opt_print_data_base = c.data_base;
    // A new capture for each row keeps the text of earlier rows out of the comparison.
    capture_streams capture;
    EXPECT_EQ(1, driver::announce_directory(c.entering));
    EXPECT_EQ(c.want, capture.out());
  }
}

TEST_F(OutputMessages, FatalEndsWithStopAndStatusTwo) {
  driver::source_loc loc{"rules.mk", 4};
  // Anchors at both ends make the pattern cover the whole error output, so an extra line would
  // fail the test.
  EXPECT_EXIT(driver::msg_fatal(nullptr, 0, "no targets"), testing::ExitedWithCode(2),
              "^qormake: \\*\\*\\* no targets\\.  Stop\\.\n$");
  // The level stays 2 from here on: it shows in the next check and in the last, but not in the one
  // with a location.
  driver::nesting_level = 2;
  EXPECT_EXIT(driver::msg_fatal(nullptr, 0, "no targets"), testing::ExitedWithCode(2),
              "^qormake\\[2\\]: \\*\\*\\* no targets\\.  Stop\\.\n$");
  EXPECT_EXIT(driver::msg_fatal(&loc, 0, "missing %s", "separator"), testing::ExitedWithCode(2),
              "^rules\\.mk:4: \\*\\*\\* missing separator\\.  Stop\\.\n$");
  errno = EACCES;
  EXPECT_EXIT(driver::msg_fatal_perror("tmpfile"), testing::ExitedWithCode(2),
              std::string("^qormake\\[2\\]: \\*\\*\\* tmpfile: ") + std::strerror(EACCES) + "\\.  Stop\\.\n$");
}

}  // namespace
