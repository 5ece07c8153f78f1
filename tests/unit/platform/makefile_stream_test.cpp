// Opening makefiles: one open gives the file's time and size with the
// stream, a directory or a missing file is refused with its reason, and the
// bytes read are the file's.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "../support/scratch.h"
#include "platform/file_time.h"
#include "platform/makefile_stream.h"

namespace platform {
namespace {

TEST(MakefileStream, RefusedWithTheirReason) {
  test_support::scratch_dir scratch("mfstream");
  ASSERT_TRUE(test_support::make_dirs(scratch / "sub"));
  struct Case {
    const char* name;
    int error;
  };
  const Case cases[] = {{"missing.mk", ENOENT}, {"sub", EISDIR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makefile_status status;
    errno = 0;
    EXPECT_EQ(nullptr, open_makefile_stream((scratch / c.name).c_str(), &status));
    EXPECT_EQ(c.error, errno);
  }
}

// The time the open reports is the one a status by name gives, so that the
// makefile stage may compare it with the time after a remake.
TEST(MakefileStream, StatusAndBytesOfTheOpenFile) {
  test_support::scratch_dir scratch("mfstream");
  const std::string path = scratch / "a.mk";
  const std::string text = "all:\n\t@echo hi\n";
  ASSERT_TRUE(test_support::write_file(path, text));
  makefile_status status;
  makefile_stream* stream = open_makefile_stream(path.c_str(), &status);
  ASSERT_NE(nullptr, stream);
  file_time by_name;
  ASSERT_EQ(0, file_mtime(path.c_str(), &by_name));
  EXPECT_TRUE(status.timed);
  EXPECT_EQ(by_name.seconds, status.mtime.seconds);
  EXPECT_EQ(by_name.nanoseconds, status.mtime.nanoseconds);
  EXPECT_EQ(static_cast<int64_t>(text.size()), status.size);

  std::string got;
  char buffer[5];
  for (long count; (count = read_makefile_stream(stream, buffer, sizeof buffer)) > 0;)
    got.append(buffer, static_cast<size_t>(count));
  EXPECT_EQ(text, got);
  EXPECT_EQ(0, read_makefile_stream(stream, buffer, sizeof buffer));
  close_makefile_stream(stream);
}

}  // namespace
}  // namespace platform
