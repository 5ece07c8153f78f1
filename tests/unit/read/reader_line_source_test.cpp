// Logical lines from files and from texts: joining, counting, CR LF, NUL
// bytes, a last line without newline, and lines far longer than the buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../run/output_capture.h"
#include "core/char_class.h"
#include "read/line_source_internal.h"
#include "run/messages.h"

namespace reader {
namespace {

using lines_read = std::vector<std::pair<long, std::string>>;

// Every logical line of a file holding `content`, with its physical count.
lines_read read_file(const std::string& content) {
  FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  line_source source;
  init_file_source(&source, file, "test.mk");
  lines_read result;
  for (long count; (count = read_logical_line(&source)) >= 0;) {
    result.emplace_back(count, source.line);
    source.where.line += static_cast<unsigned long>(count);
  }
  EXPECT_EQ(-1, read_logical_line(&source));
  release_line_source(&source);
  std::fclose(file);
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
  EXPECT_EQ("test.mk:1: warning: NUL character seen; rest of line ignored\n"
            "test.mk:3: warning: NUL character seen; rest of line ignored\n",
            capture.err());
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
