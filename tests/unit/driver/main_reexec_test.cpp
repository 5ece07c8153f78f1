// Re-execution: the rewritten argument vector and environment, and the
// bounded crash report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/main_steps.h"
#include "platform/crash_handler.h"
#include "run/settings.h"

namespace driver {
namespace {

// Each entry of the final list replaces the text at its origin, given as argument index, offset in
// that word and whether the long form was used. For "-kfa" the origin {1, 3, false} keeps the
// three characters "-kf" and gives "-kfx". A long option with '=' is written back as "--file=",
// even where it came in as "--makefile=".
TEST(MainReexec, ArgumentRewrite) {
  struct Case {
    const char* label;
    std::vector<const char*> argv;
    std::vector<const char*> names;  // final -f list
    // Runs parallel to names: entry i says where names[i] goes.
    std::vector<makefile_arg_origin> origins;
    // When set, an -o for this path ends the result; if the arguments already hold that same -o,
    // it is not added again.
    const char* copy;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"-f a", {"qm", "-f", "a", "all"}, {"new"}, {{2, 0, false}}, nullptr, {"qm", "-f", "new", "all"}},
      {"-fa",
       {"qm", "-fa", "-f", "b"},
       {"x", "y"},
       {{1, 2, false}, {3, 0, false}},
       nullptr,
       {"qm", "-fx", "-f", "y"}},
      {"--file=a then -f b",
       {"qm", "--file=a", "-f", "b"},
       {"x", "y"},
       {{1, 7, true}, {3, 0, false}},
       nullptr,
       {"qm", "--file=x", "-f", "y"}},
      {"--makefile=a", {"qm", "--makefile=a"}, {"x"}, {{1, 11, true}}, nullptr, {"qm", "--file=x"}},
      {"--file a", {"qm", "--file", "a"}, {"x"}, {{2, 0, true}}, nullptr, {"qm", "--file", "x"}},
      {"-kf a then -f b",
       {"qm", "-kf", "a", "-f", "b"},
       {"x", "y"},
       {{2, 0, false}, {4, 0, false}},
       nullptr,
       {"qm", "-kf", "x", "-f", "y"}},
      {"-kfa", {"qm", "-kfa"}, {"x"}, {{1, 3, false}}, nullptr, {"qm", "-kfx"}},
      {"-f - with copy",
       {"qm", "-f", "-", "all"},
       {"/tmp/QrAbc123"},
       {{2, 0, false}},
       "/tmp/QrAbc123",
       {"qm", "-f", "/tmp/QrAbc123", "all", "-o/tmp/QrAbc123"}},
      {"second restart keeps one -o",
       {"qm", "-f", "/tmp/Qr1", "-o/tmp/Qr1"},
       {"/tmp/Qr1"},
       {{2, 0, false}},
       "/tmp/Qr1",
       {"qm", "-f", "/tmp/Qr1", "-o/tmp/Qr1"}},
      {"no -f", {"qm", "-k", "goal"}, {}, {}, nullptr, {"qm", "-k", "goal"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<const char*> argv = c.argv;
    // The vector gets a null terminator as a real argv has, while the count passed below comes
    // from c.argv and leaves it out.
    argv.push_back(nullptr);
    run::text_list names;
    std::vector<const char*> items = c.names;
    items.push_back(nullptr);
    // The list borrows the storage of items, so the pointer is taken only after push_back, which
    // may move the elements, and items must outlive the call.
    names.items = items.data();
    names.count = static_cast<unsigned>(c.names.size());
    EXPECT_EQ(c.want, reexec_arguments(static_cast<int>(c.argv.size()), const_cast<char* const*>(argv.data()),
                                       names, c.origins, c.copy));
  }
}

TEST(MainReexec, Environment) {
  struct Case {
    const char* label;
    std::vector<const char*> env;
    // Turns the restart count negative in the result: 3 becomes "MAKE_RESTARTS=-3".
    bool announced;
    // With a path, the QORMAKE_STDIN_COPY entry goes to the end and an old one is removed; with
    // null, an old one is removed and nothing takes its place.
    const char* copy;
    std::vector<std::string> want;
  };
  // MAKELEVEL is updated where it stands but not added when absent, whereas MAKE_RESTARTS is added
  // if missing. Names match up to the '=', so MAKELEVELX and QORMAKE_STDIN_COPYX pass through
  // unchanged.
  const Case cases[] = {
      {"both present",
       {"A=1", "MAKELEVEL=7", "MAKE_RESTARTS=1"},
       false,
       nullptr,
       {"A=1", "MAKELEVEL=2", "MAKE_RESTARTS=3"}},
      {"restarts added", {"A=1"}, true, nullptr, {"A=1", "MAKE_RESTARTS=-3"}},
      {"announced replaced",
       {"MAKE_RESTARTS=-2", "MAKELEVELX=1"},
       true,
       nullptr,
       {"MAKE_RESTARTS=-3", "MAKELEVELX=1"}},
      {"copy named", {"A=1"}, false, "/tmp/Qr1", {"A=1", "MAKE_RESTARTS=3", "QORMAKE_STDIN_COPY=/tmp/Qr1"}},
      {"copy replaced",
       {"QORMAKE_STDIN_COPY=/old", "QORMAKE_STDIN_COPYX=1"},
       false,
       "/tmp/Qr1",
       {"QORMAKE_STDIN_COPYX=1", "MAKE_RESTARTS=3", "QORMAKE_STDIN_COPY=/tmp/Qr1"}},
      {"copy dropped", {"QORMAKE_STDIN_COPY=/old"}, false, nullptr, {"MAKE_RESTARTS=3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<const char*> env = c.env;
    env.push_back(nullptr);
    // The 2 is the level written to MAKELEVEL and the 3 is the restart count.
    EXPECT_EQ(c.want, reexec_environment(const_cast<char* const*>(env.data()), 2, c.announced, 3, c.copy));
  }
}

TEST(MainCrashReport, BoundedAndComplete) {
  char buffer[1024];
  unsigned length = platform::format_crash_report(buffer, sizeof buffer, "qormake", 0xb, nullptr);
  // A null address is padded to two hex digits per pointer byte, which is 16 zeros with 8-byte
  // pointers.
  std::string want = "qormake: Interrupt/Exception caught (code = 0xb, addr = 0x" +
                     std::string(2 * sizeof(void*), '0') + ")\n";
  EXPECT_EQ(want, std::string(buffer, length));

  std::string long_name(5000, 'p');
  char small[80];
  // A 5000-character name cannot fit in 80 bytes, so the name is shortened while the code, the
  // address and the closing ")\n" must survive. The buffer itself serves as a handy non-null
  // address.
  length = platform::format_crash_report(small, sizeof small, long_name.c_str(), 0xc0000005ul, small);
  // The length excludes the terminator, so it has to stay below the buffer size to leave room for
  // it.
  EXPECT_LT(length, sizeof small);
  EXPECT_EQ(length, std::strlen(small));
  std::string text(small, length);
  EXPECT_EQ('p', text[0]);
  EXPECT_NE(std::string::npos, text.find(": Interrupt/Exception caught (code = 0xc0000005, addr = 0x"));
  EXPECT_EQ(")\n", text.substr(text.size() - 2));

  length = platform::format_crash_report_verbose(buffer, sizeof buffer, "qm", 4, 1, nullptr);
  // Position 0 means the report starts with this text; the digits of the address are left open.
  EXPECT_EQ(0u, std::string(buffer, length)
                    .find("\nUnhandled exception filter called from program qm\n"
                          "ExceptionCode = 4\nExceptionFlags = 1\nExceptionAddress = 0x"));
}

}  // namespace
}  // namespace driver
