// System error codes reach callers as the errno values they test and
// report: a missing directory is "No such file or directory", not a refusal.
#include <cerrno>
#include <cstdint>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/file_rewrite.h"
#include "platform/file_time.h"
#include "platform/windows/system_errno.h"

namespace {

TEST(WindowsSystemErrno, CodesMapToTheNearestErrno) {
  struct Case {
    DWORD code;
    int want;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},    {ERROR_PATH_NOT_FOUND, ENOENT},       {ERROR_INVALID_NAME, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},     {ERROR_SHARING_VIOLATION, EACCES},    {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_ALREADY_EXISTS, EEXIST},    {ERROR_FILENAME_EXCED_RANGE, ENOENT}, {ERROR_DISK_FULL, ENOSPC},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM}, {ERROR_INVALID_HANDLE, EBADF},        {ERROR_DIRECTORY, ENOTDIR},
      {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},  {ERROR_NOT_SAME_DEVICE, EXDEV},       {123456, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.want, platform::errno_for_system_error(c.code));
  }
}

TEST(WindowsSystemErrno, RewriteInMissingDirectoryIsNoSuchFile) {
  const char* path = "qormake-no-such-dir-errno/sub/cc.json";
  errno = 0;
  EXPECT_EQ(-1, platform::acquire_rewrite_lock(path));
  EXPECT_EQ(ENOENT, errno);
  errno = 0;
  EXPECT_FALSE(platform::replace_file(path, "[]\n"));
  EXPECT_EQ(ENOENT, errno);
}

// A name longer than the system can hold is simply absent, as a missing
// file is: no message about its status.
TEST(WindowsSystemErrno, OverlongNameIsAbsent) {
  std::string name = "a";
  for (int i = 0; i < 1000; ++i) name += "/b";
  name += "/x.o";
  platform::file_time time;
  errno = 0;
  EXPECT_EQ(-1, platform::file_mtime(name.c_str(), &time));
  EXPECT_TRUE(platform::is_absent_error(errno)) << errno;
}

}  // namespace
