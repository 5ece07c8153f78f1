// The environment block of a Windows child: sorted without regard to case,
// each string ended by a NUL, the block by one more.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/env_block.h"

namespace {

// The bytes of a literal, its embedded NULs included (not its own final NUL).
template <size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

TEST(WindowsEnvBlock, SortsIgnoringCase) {
  char* envp[] = {const_cast<char*>("path=C:\\bin"), const_cast<char*>("Zed=1"), const_cast<char*>("ALPHA=2"),
                  const_cast<char*>("beta=3"), nullptr};
  std::string block;
  platform::build_env_block(envp, &block);
  EXPECT_EQ(block, bytes("ALPHA=2\0beta=3\0path=C:\\bin\0Zed=1\0\0"));
}

TEST(WindowsEnvBlock, ComparesWholeStrings) {
  // "A=1" and "A_B=2": '=' sorts before '_'.
  char* envp[] = {const_cast<char*>("A_B=2"), const_cast<char*>("a=1"), nullptr};
  std::string block;
  platform::build_env_block(envp, &block);
  EXPECT_EQ(block, bytes("a=1\0A_B=2\0\0"));
}

TEST(WindowsEnvBlock, EmptyEnvironmentIsTwoNuls) {
  char* envp[] = {nullptr};
  std::string block;
  platform::build_env_block(envp, &block);
  EXPECT_EQ(block, bytes("\0\0"));
}

}  // namespace
