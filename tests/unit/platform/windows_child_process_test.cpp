// The Windows process table: exit codes, starts that fail (handed out by the
// next wait with their system error), the length limit, the table's bound,
// and the error texts of those codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/error_text.h"

namespace {

// Drives the process table through its cycle of start, wait and release. A start that fails still
// yields a record, which the wait hands out like that of an ended child, so callers have one place
// to look for results. The table is shared by the tests, so each record must be released before
// the next test. The argument strings and the argv built here last only until this function
// returns.
platform::process_record* start(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return platform::start_process(argv.data(), nullptr, -1, -1);
}

TEST(WindowsChildProcess, ReportsTheExitCode) {
  platform::process_record* started = start({"cmd", "/c", "exit", "3"});
  ASSERT_NE(started, nullptr);
  platform::process_record* ended = platform::wait_any_process(true, false);
  ASSERT_EQ(ended, started);
  EXPECT_EQ(ended->error_kind, 0);
  EXPECT_EQ(ended->exit_value, 3);
  EXPECT_EQ(ended->end_signal, 0);
  platform::release_process(ended);
  EXPECT_EQ(platform::registered_process_count(), 0u);
}

TEST(WindowsChildProcess, FailedStartIsHandedOutByTheNextWait) {
  testing::internal::CaptureStderr();
  platform::process_record* started = start({"qormake_no_such_program", "x"});
  // The capture ends before the wait, so the message must come from the start itself.
  std::string message = testing::internal::GetCapturedStderr();
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(message, "process_begin: CreateProcess(NULL, qormake_no_such_program x, ...) failed.\n");
  platform::process_record* ended = platform::wait_any_process(false, false);
  ASSERT_EQ(ended, started);
  EXPECT_EQ(ended->error_kind, platform::error_start_failed);
  EXPECT_EQ(ended->exit_value, 2);  // the system's "file not found"
  EXPECT_EQ(ended->sys_error, 2);
  platform::release_process(ended);
}

TEST(WindowsChildProcess, OverlongCommandLineFailsWithoutACode) {
  testing::internal::CaptureStderr();
  // 9000 characters exceed the 8K limit on a command line. No line is built, so there is no system
  // code to report and the exit value is -1.
  platform::process_record* started = start({"cmd", std::string(9000, 'a')});
  testing::internal::GetCapturedStderr();
  ASSERT_NE(started, nullptr);
  platform::process_record* ended = platform::wait_any_process(true, false);
  ASSERT_EQ(ended, started);
  EXPECT_EQ(ended->error_kind, platform::error_no_command_line);
  EXPECT_EQ(ended->exit_value, -1);
  platform::release_process(ended);
}

TEST(WindowsChildProcess, RefusesTheStartBeyondTheTable) {
  std::vector<platform::process_record*> records;
  testing::internal::CaptureStderr();
  // Failed starts occupy the table just as running children do, so it can be filled without
  // creating a process.
  for (unsigned count = 0; count < platform::process_table_limit; ++count) {
    records.push_back(start({"qormake_no_such_program"}));
    ASSERT_NE(records.back(), nullptr);
  }
  // Only a full table gives a null record; a failed start does not.
  EXPECT_EQ(start({"qormake_no_such_program"}), nullptr);
  testing::internal::GetCapturedStderr();
  for (unsigned count = 0; count < platform::process_table_limit; ++count) {
    platform::process_record* ended = platform::wait_any_process(true, false);
    ASSERT_EQ(ended, records[count]);  // failed starts come back in start order
    platform::release_process(ended);
  }
  // With every record released there is nothing to wait for, and the call returns null instead of
  // blocking.
  EXPECT_EQ(platform::wait_any_process(true, false), nullptr);
}

TEST(WindowsErrorText, NeverFailsOnAnUnknownCode) {
  // The wording belongs to the system, so the test asks only that it is not the numbered fallback.
  EXPECT_STRNE(platform::error_text(2), "Error 2");
  EXPECT_STREQ(platform::error_text(-1), "Error -1");
  EXPECT_STREQ(platform::error_text(20000), "Error 20000");
  std::string text = platform::error_text(2);
  // System message texts end in a line break, which must have been removed.
  EXPECT_NE(text.back(), '\n');
}

}  // namespace
