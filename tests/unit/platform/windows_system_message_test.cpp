// The system's texts for error codes: one line without its line end, a
// plain number where the system has no text, never a fatal end.
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/error_text.h"
#include "platform/windows/system_message.h"

namespace {

// The customer bit: no system code ever has it.
constexpr unsigned long no_system_code = 0x20000001UL;

TEST(WindowsSystemMessage, KnownCodeIsOneLineWithoutLineEnd) {
  std::string text;
  ASSERT_TRUE(platform::find_system_message(ERROR_FILE_NOT_FOUND, &text));
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(std::string::npos, text.find_first_of("\r\n")) << text;
  EXPECT_EQ(text, platform::system_message(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(text, platform::error_text(ERROR_FILE_NOT_FOUND));
}

TEST(WindowsSystemMessage, UnknownCodeGivesItsNumber) {
  std::string text = "stale";
  EXPECT_FALSE(platform::find_system_message(no_system_code, &text));
  EXPECT_EQ("", text);
  EXPECT_EQ("Error 536870913", platform::system_message(no_system_code));
}

TEST(WindowsSystemMessage, ErrorTextOfNoSystemCodeIsItsNumber) {
  EXPECT_STREQ("Error -1", platform::error_text(-1));
  EXPECT_STREQ("Error 20000", platform::error_text(20000));
}

}  // namespace
