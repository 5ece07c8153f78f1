// Collected output when the sink's file refuses writes (/dev/full stands for
// a full disk).
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "output_sync_fixture.h"

namespace {

using output_test::capture_streams;
using PosixOutputSync = output_test::OutputSync;

TEST_F(PosixOutputSync, TextTheFileCannotTakeGoesToTheRealStream) {
  capture_streams capture;
  run::msg_info(false, "kept");
  // A descriptor that refuses writes stands for a full disk.
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  int saved = sink_.err_fd;
  sink_.err_fd = full;
  run::msg_error(nullptr, "*** [t] Error 1");
  sink_.err_fd = saved;
  close(full);
  EXPECT_EQ("qormake: *** [t] Error 1\n", capture.err());
  run::flush_collected_output(&sink_);
  EXPECT_EQ("kept\n", capture.out());
}

}  // namespace
