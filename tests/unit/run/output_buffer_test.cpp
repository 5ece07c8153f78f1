// Growable text buffers: a growth that cannot be had leaves the buffer as it
// was and ends the run with the report of exhausted memory.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "output_capture.h"
#include "run/exit.h"
#include "run/output_buffer.h"

namespace {

std::jmp_buf jump;
int exit_status = -1;

[[noreturn]] void back_to_test(int status) {
  exit_status = status;
  std::longjmp(jump, 1);
}

// Asks `buffer` for an impossible size; returns standard error.
std::string reserve_impossible(run::text_buffer* buffer) {
  output_test::capture_streams streams;
  run::clear_exit_steps();
  run::set_exit_interceptor(back_to_test);
  if (setjmp(jump) == 0) run::buffer_reserve(buffer, SIZE_MAX / 4);
  run::set_exit_interceptor(nullptr);
  run::clear_exit_steps();
  return streams.err();
}

TEST(OutputBuffer, FailedGrowthKeepsTheBufferAndReports) {
  output_test::reset_output_state();
  run::text_buffer buffer;
  run::buffer_reserve(&buffer, 16);
  char* const block = buffer.data;
  const size_t size = buffer.size;
  exit_status = -1;
  // The last line: a sanitizer build may warn about the refusal before it.
  const std::string report = "qormake: *** virtual memory exhausted.  Stop.\n";
  const std::string err = reserve_impossible(&buffer);
  ASSERT_GE(err.size(), report.size());
  EXPECT_EQ(report, err.substr(err.size() - report.size()));
  EXPECT_TRUE(err.size() == report.size() || err[err.size() - report.size() - 1] == '\n');
  EXPECT_EQ(2, exit_status);
  // Still the old block with its true size, usable for a later message.
  EXPECT_EQ(block, buffer.data);
  EXPECT_EQ(size, buffer.size);
  EXPECT_EQ(5u, run::buffer_append(&buffer, 0, "%s", "short"));
  EXPECT_STREQ("short", buffer.data);
  std::free(buffer.data);
}

}  // namespace
