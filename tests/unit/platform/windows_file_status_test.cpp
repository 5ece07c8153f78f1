// File status and times on Windows: directories with a final separator or a
// bare drive, names the system cannot form counted as absent, file times.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/dir_list.h"
#include "platform/file_time.h"
#include "platform/windows/file_attributes.h"

namespace {

// Checks the conversion of Windows file times to seconds and nanoseconds since 1970, then the
// status and time calls on real directories, a temporary file and names that cannot exist. The
// conversion needs no file, so its cases can reach times before 1970.
TEST(WindowsFileTime, FileTimesCountFrom1970) {
  struct Case {
    uint64_t units;  // 100-nanosecond units since 1601
    int64_t seconds;
    int64_t nanoseconds;
  };
  const Case cases[] = {
      {116444736000000000ULL, 0, 0},
      {116444736000000000ULL + 15, 0, 1500},
      {116444736000000000ULL + 10000000ULL * 1700000000ULL + 9999999, 1700000000, 999999900},
      {116444736000000000ULL - 5, -1, 999999500},
  };
  // Seconds round down, so the nanoseconds are never negative: 5 units before 1970 is second -1
  // plus 9999995 units, or 999999500 nanoseconds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    // FILETIME holds the low 32 bits first, then the high 32.
    FILETIME time{static_cast<DWORD>(c.units), static_cast<DWORD>(c.units >> 32)};
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    platform::split_file_time(time, &seconds, &nanoseconds);
    EXPECT_EQ(c.seconds, seconds);
    EXPECT_EQ(c.nanoseconds, nanoseconds);
  }
}

TEST(WindowsFileStatus, DirectoriesAndAbsentNames) {
  char directory[MAX_PATH + 1];
  ASSERT_NE(0u, GetTempPathA(sizeof directory, directory));  // ends in a backslash
  platform::file_status status;
  EXPECT_EQ(0, platform::stat_path(directory, &status));
  EXPECT_TRUE(status.is_directory);
  std::string drive(directory, 2);  // "C:": the drive's current directory
  EXPECT_EQ(0, platform::stat_path(drive.c_str(), &status));
  EXPECT_TRUE(status.is_directory);

  std::string file = std::string(directory) + "qormake_status_test.txt";
  std::FILE* stream = std::fopen(file.c_str(), "w");
  ASSERT_NE(nullptr, stream);
  std::fclose(stream);
  platform::file_time time;
  EXPECT_EQ(0, platform::file_mtime(file.c_str(), &time));
  // A lower bound in 2020, so the test needs a system clock set later than that.
  EXPECT_GT(time.seconds, 1600000000);
  EXPECT_EQ(0, time.nanoseconds % 100);  // whole 100-ns ticks
  EXPECT_EQ(0, platform::stat_path(file.c_str(), &status));
  EXPECT_FALSE(status.is_directory);
  // A final separator asks for a directory, so the same name that just passed must now fail.
  EXPECT_NE(0, platform::stat_path((file + "/").c_str(), &status));
  std::remove(file.c_str());

  // Different system errors may lie behind these names; what matters is that each counts as
  // absent, so that a caller can treat it as a missing file.
  for (const char* absent : {"no_such_file", "no_such_dir/file", "a:b", "a*b", "a?b", ""}) {
    SCOPED_TRACE(absent);
    errno = 0;
    EXPECT_EQ(-1, platform::file_mtime(absent, &time));
    EXPECT_TRUE(platform::is_absent_error(errno));
  }
}

}  // namespace
