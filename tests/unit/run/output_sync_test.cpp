// Output collected through a sink: kept back until flushed, in order, framed
// by directory lines with -w, and nothing at all for an empty sink.
#include <string>

#include <gtest/gtest.h>

#include "output_sync_fixture.h"

namespace {

using output_test::capture_streams;

using output_test::OutputSync;

// Sends messages through the fixture's sink and checks what reaches the real streams, and when. In
// target mode the text waits in the sink's temporary files until flush_collected_output or
// close_output passes it on. The capture is set up before the first message, because the sink uses
// one file or two depending on whether both streams lead to the same place.
TEST_F(OutputSync, CollectedTextAppearsOnlyWhenFlushed) {
  capture_streams capture;
  run::msg_info(false, "one");
  run::msg_error(nullptr, "two");
  run::write_text(false, "three\n");
  EXPECT_TRUE(sink_.collect);
  EXPECT_NE(sink_.out_fd, sink_.err_fd);
  EXPECT_EQ("", capture.out());
  EXPECT_EQ("", capture.err());

  run::flush_collected_output(&sink_);
  EXPECT_EQ("one\nthree\n", capture.out());
  EXPECT_EQ("qormake: two\n", capture.err());

  // Flushing empties the files: the next block holds only the new text.
  run::msg_info(false, "four");
  // The capture keeps its earlier text, so a flush that left the files full would show "one" and
  // "three" twice.
  run::flush_collected_output(&sink_);
  EXPECT_EQ("one\nthree\nfour\n", capture.out());
}

TEST_F(OutputSync, SameStreamCollectsBothSidesInOneFileInOrder) {
  capture_streams capture(true);
  run::msg_info(false, "out 1");
  run::msg_error(nullptr, "err 1");
  run::msg_info(false, "out 2");
  // The reset leaves -1, meaning not yet found out; the first message has settled it as 1.
  EXPECT_EQ(1, run::same_stream_output);
  EXPECT_EQ(sink_.out_fd, sink_.err_fd);
  run::flush_collected_output(&sink_);
  EXPECT_EQ("out 1\nqormake: err 1\nout 2\n", capture.out());
}

TEST_F(OutputSync, FlushedBlockIsFramedByDirectoryLines) {
  run::settings.print_directory = true;
  run::announced_directory = "/w";
  capture_streams capture(true);
  run::msg_info(false, "built");
  // Collecting a message announces nothing yet: the directory lines are added when the block is
  // written out.
  EXPECT_FALSE(run::directory_announced);
  // Closing flushes what is still held and then gives up the files, which sets the descriptor to
  // -1.
  run::close_output(&sink_);
  EXPECT_EQ("qormake: Entering directory '/w'\nbuilt\nqormake: Leaving directory '/w'\n", capture.out());
  EXPECT_EQ(-1, sink_.out_fd);
}

TEST_F(OutputSync, EmptySinkFlushesWithoutDirectoryLines) {
  run::settings.print_directory = true;
  run::announced_directory = "/w";
  capture_streams capture(true);
  // Opens the sink's files without writing, so the flush meets files that exist but are empty.
  run::begin_output();
  ASSERT_GE(sink_.out_fd, 0);
  run::flush_collected_output(&sink_);
  run::close_output(&sink_);
  EXPECT_EQ("", capture.out());
}

TEST_F(OutputSync, RecurseModeAnnouncesOnceWithoutFraming) {
  run::settings.sync_mode = run::sync_type::recurse;
  // The fixture set up the sink for target mode, so it is set up again after the change. Here the
  // Entering line goes out with the first message, and the flush adds no Leaving line.
  run::init_output(&sink_);
  run::settings.print_directory = true;
  run::announced_directory = "/w";
  capture_streams capture(true);
  run::msg_info(false, "a");
  run::msg_info(false, "b");
  run::flush_collected_output(&sink_);
  EXPECT_EQ("qormake: Entering directory '/w'\na\nb\n", capture.out());
}

TEST_F(OutputSync, UncollectedSinkWritesStraightThrough) {
  run::settings.sync_mode = run::sync_type::none;
  // Set up again with syncing off, the sink opens no files and the message needs no flush.
  run::init_output(&sink_);
  capture_streams capture;
  run::msg_info(false, "now");
  EXPECT_FALSE(sink_.collect);
  EXPECT_EQ(-1, sink_.out_fd);
  EXPECT_EQ("now\n", capture.out());
}

}  // namespace
