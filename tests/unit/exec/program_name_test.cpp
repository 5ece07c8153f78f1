// Argument 0 of a command: network names get backslashes where the system
// wants them, every other name is left as written.
#include <string>

#include <gtest/gtest.h>

#include "exec/program_name_internal.h"
#include "platform/paths.h"

namespace {

// Feeds program names through the conversion of network names, first directly and then through the
// step that asks the platform whether it is wanted. Both work in place on a writable copy, and the
// length never changes because one character replaces another.
TEST(ProgramName, NetworkNamesGetBackslashes) {
  struct Case {
    const char* program;
    const char* want;
  };
  // Two slashes at the very start mark a network name, and then all later slashes turn as well. In
  // "sub//tool" the pair comes later, so nothing changes.
  const Case cases[] = {
      {"//server/share/tool.exe", "\\\\server\\share\\tool.exe"},
      {"//server\\share/bin/cc", "\\\\server\\share\\bin\\cc"},
      {"//", "\\\\"},
      {"/usr/bin/cc", "/usr/bin/cc"},
      {"sub//tool", "sub//tool"},
      {"cc", "cc"},
      {"/", "/"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    std::string program = c.program;
    exec::backslash_network_name(program.data());
    EXPECT_EQ(c.want, program);
  }
}

TEST(ProgramName, OnlyWhereTheSystemWantsIt) {
  std::string program = "//server/share/tool";
  exec::prepare_program_name(program.data());
  // The expected text follows the platform's own answer, so the test holds on systems of either
  // kind.
  EXPECT_EQ(platform::network_program_needs_backslashes() ? "\\\\server\\share\\tool" : "//server/share/tool",
            program);
  std::string plain = "/bin/tool";
  exec::prepare_program_name(plain.data());
  EXPECT_EQ("/bin/tool", plain);
}

}  // namespace
