// Logical lines from files and from texts: joining, counting, CR LF, NUL
// bytes, a last line without newline, and lines far longer than the buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../run/output_capture.h"
#include "../support/scratch.h"
#include "core/char_class.h"
#include "platform/makefile_stream.h"
#include "read/line_source_internal.h"
#include "run/messages.h"

namespace reader {
namespace {

using lines_read = std::vector<std::pair<long, std::string>>;

// Every logical line of a file holding `content`, with its physical count;
// `size` is the length the reader is told (the file's own unless given).
lines_read read_file(const std::string& content, int64_t size = -2) {
  test_support::scratch_dir scratch("lines");
  const std::string path = scratch / "test.mk";
  EXPECT_TRUE(test_support::write_file(path, content));
  platform::makefile_status status;
  platform::makefile_stream* file = platform::open_makefile_stream(path.c_str(), &status);
  EXPECT_NE(nullptr, file);
  if (file == nullptr) return {};
  EXPECT_EQ(static_cast<int64_t>(content.size()), status.size);
  line_source source;
  init_file_source(&source, file, "test.mk", size == -2 ? status.size : size);
  lines_read result;
  for (long count; (count = read_logical_line(&source)) >= 0;) {
    result.emplace_back(count, source.line);
    source.where.line += static_cast<unsigned long>(count);
  }
  EXPECT_EQ(-1, read_logical_line(&source));
  release_line_source(&source);
  platform::close_makefile_stream(file);
  return result;
}

TEST(ReaderLineSource, FileLines) {
  struct Case {
    std::string content;
    lines_read want;
  };
  const Case cases[] = {
      {"", {}},
      {"a\nb\n", {{1, "a"}, {1, "b"}}},
      {"a\nlast", {{1, "a"}, {1, "last"}}},
      {"\n\n", {{1, ""}, {1, ""}}},
      {"a \\\n b\nc\n", {{2, "a \\\n b"}, {1, "c"}}},
      {"a \\\\\nb\n", {{1, "a \\\\"}, {1, "b"}}},
      {"a \\\n", {{1, "a \\\n"}}},
      {"a\r\nb \\\r\n c\r\n", {{1, "a"}, {2, "b \\\n c"}}},
      {"a\rb\r", {{1, "a\rb\r"}}},  // only a CR before a newline goes
      {"\xEF\xBB\xBFx = 1\n", {{1, "\xEF\xBB\xBFx = 1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(c.want, read_file(c.content));
  }
}

TEST(ReaderLineSource, NulHidesTheRestOfItsLine) {
  output_test::reset_output_state();
  output_test::capture_streams capture;
  static const char content[] = "a\0junk\nb\n\0\nc\n";
  lines_read got = read_file(std::string(content, sizeof content - 1));
  EXPECT_EQ((lines_read{{1, "a"}, {1, "b"}, {1, ""}, {1, "c"}}), got);
  EXPECT_EQ(
      "test.mk:1: warning: NUL character seen; rest of line ignored\n"
      "test.mk:3: warning: NUL character seen; rest of line ignored\n",
      capture.err());
}

// The buffer starts at the file's size when it is known; any start, down to
// the smallest, gives the same lines, including those split across reads
// (a CR LF pair or a backslash-newline cut between two reads).
TEST(ReaderLineSource, AnyBufferStartGivesTheSameLines) {
  std::string content;
  lines_read want;
  for (int i = 0; i < 60; ++i) {
    std::string line = "line" + std::to_string(i) + std::string(static_cast<size_t>(i % 7), 'x');
    if (i % 5 == 0) {
      content += line + " \\\r\n" + line + "\r\n";
      want.emplace_back(2, line + " \\\n" + line);
    } else {
      content += line + "\n";
      want.emplace_back(1, line);
    }
  }
  content += "end";
  want.emplace_back(1, "end");
  for (int64_t size : {int64_t{-2}, int64_t{-1}, int64_t{0}, int64_t{100}}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(want, read_file(content, size));
  }
}

TEST(ReaderLineSource, HugeLine) {
  std::string huge(1 << 20, 'x');
  lines_read got = read_file("a\n" + huge + " \\\n" + huge + "\nb");
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ(2, got[1].first);
  EXPECT_EQ(huge + " \\\n" + huge, got[1].second);
  EXPECT_EQ((std::pair<long, std::string>{1, "b"}), got[2]);
}

TEST(ReaderLineSource, TextLines) {
  std::string text = "a\nb \\\nc\n\nd";
  line_source source;
  init_text_source(&source, text.data(), run::source_loc{nullptr, 7});
  lines_read got;
  for (long count; (count = read_logical_line(&source)) >= 0;) got.emplace_back(count, source.line);
  EXPECT_EQ((lines_read{{0, "a"}, {0, "b \\\nc"}, {0, ""}, {0, "d"}}), got);
  EXPECT_EQ(7u, source.where.line);
}

}  // namespace
}  // namespace reader
